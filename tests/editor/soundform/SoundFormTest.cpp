/*
 * Runs an empty Qt test class through its own main().
 */
#include <QTest>
class SoundFormTest : public QObject {
    Q_OBJECT
};
QTEST_MAIN(SoundFormTest)
#include "SoundFormTest.moc"
