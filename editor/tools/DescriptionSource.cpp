// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/tools/DescriptionSource.h"

#include <map>
#include <optional>

namespace quorvel::tools {

namespace {

// One record as read from the source. AddEntry strips the star from name, so a prefix is told
// apart only by the list it is in, and the "*" record has an empty name.
struct Entry {
    std::string name;
    char category = '?';
    std::string text;
    int line = 0;
};

// Collects the records of one heading until Finish puts them in order. Lines count from 1, so a
// headerLine of 0 means the heading has not been seen.
struct Section {
    Section(const char* sectionTitle, std::string_view categoryLetters, bool withPrefixes)
        : title(sectionTitle), letters(categoryLetters), prefixesAllowed(withPrefixes) {}

    const char* title;
    std::string_view letters;
    bool prefixesAllowed;
    int headerLine = 0;
    std::optional<Entry> fallback; // the "*" record
    std::vector<Entry> prefixes;
    std::vector<Entry> wholeNames;
    // First line of each name, for the message about a repeat. Prefixes are entered with a leading
    // "*", which keeps them apart from whole names.
    std::map<std::string, int> linesByName;
};

// Lines are sorted into the two sections as they come, and Finish then checks each section as a
// whole. The line count and the sections are kept between calls, so an object serves for one Parse
// only.
class Parser {
public:
    explicit Parser(const std::string& sourceName) : sourceName_(sourceName) {}

    DescriptionTables Parse(std::string_view text) {
        std::size_t start = 0;
        // The comparison includes the end, so the text after the last newline is a line too, even
        // when empty: "a\n" gives two lines, and an empty source gives one, which leaves line_ at
        // 1 for the messages of Finish.
        while (start <= text.size()) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            ++line_;
            ParseLine(Trimmed(text.substr(start, end - start)));
            start = end + 1;
        }
        DescriptionTables tables;
        tables.SoundDescs = Finish(sounds_);
        tables.BitmapDescs = Finish(bitmaps_);
        return tables;
    }

private:
    [[noreturn]] void Fail(int line, const std::string& what) const {
        throw SourceError(sourceName_ + ":" + std::to_string(line) + ": " + what);
    }

    static std::string_view Trimmed(std::string_view s) {
        // The carriage return counts as blank, so sources with CRLF line ends read the same.
        const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
        while (!s.empty() && blank(s.front())) {
            s.remove_prefix(1);
        }
        while (!s.empty() && blank(s.back())) {
            s.remove_suffix(1);
        }
        return s;
    }

    // The next blank-separated word of `rest`, taken off its front.
    static std::string_view Word(std::string_view& rest) {
        // Without a further blank the search gives npos, and the minimum makes the word the whole
        // remainder. An empty remainder yields an empty word, which ParseLine reports as a missing
        // field.
        const std::size_t end = std::min(rest.find_first_of(" \t"), rest.size());
        const std::string_view word = rest.substr(0, end);
        rest = Trimmed(rest.substr(end));
        return word;
    }

    void ParseLine(std::string_view text) {
        // A "#" starts a comment only at the front of a line; further on it belongs to the record.
        if (text.empty() || text.front() == '#') {
            return;
        }
        if (text.front() == '[') {
            StartSection(text);
            return;
        }
        if (section_ == nullptr) {
            Fail(line_, "record before the first section ([sounds] or [bitmaps])");
        }
        for (char c : text) {
            // The cast matters where char is signed: a byte such as 0xE9 would be negative and be
            // reported as a control character instead of a non-ASCII one.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
                Fail(line_, "control character in the line");
            }
            if (static_cast<unsigned char>(c) > 0x7E) {
                Fail(line_, "only ASCII characters can be stored");
            }
        }
        std::string_view rest = text;
        Entry entry;
        entry.line = line_;
        // The two calls must run in this order, as each takes its word off the front of rest. From
        // "door* W Blast door" they take "door*" and "W", and "Blast door" stays as the
        // description, inner blanks included.
        entry.name = Word(rest);
        const std::string_view category = Word(rest);
        entry.text = rest;
        // The name needs no test: the line is trimmed and not empty, so its first word has at
        // least one character. AddEntry relies on this when it looks at the last one.
        if (category.empty() || entry.text.empty()) {
            Fail(line_, "expected NAME CATEGORY DESCRIPTION");
        }
        // The length is tested first, so two valid letters written together are refused rather
        // than cut to the first.
        if (category.size() != 1 || section_->letters.find(category[0]) == std::string::npos) {
            Fail(line_, "category \"" + std::string(category) + "\" is not one of " +
                            std::string(section_->letters));
        }
        entry.category = category[0];
        if (entry.text.size() > DescTextMaxLength) {
            Fail(line_,
                 "description longer than " + std::to_string(DescTextMaxLength) + " characters");
        }
        AddEntry(std::move(entry));
    }

    // The sections may come in either order, but each only once; the records that follow go to the
    // one section_ points to.
    void StartSection(std::string_view text) {
        Section* next = text == "[sounds]" ? &sounds_ : text == "[bitmaps]" ? &bitmaps_ : nullptr;
        if (next == nullptr) {
            Fail(line_,
                 "unknown section " + std::string(text) + " (expected [sounds] or [bitmaps])");
        }
        if (next->headerLine != 0) {
            Fail(line_, std::string("section ") + next->title + " again (first on line " +
                            std::to_string(next->headerLine) + ")");
        }
        next->headerLine = line_;
        section_ = next;
    }

    void AddEntry(Entry entry) {
        Section& section = *section_;
        // Handled before the prefix test, since a lone "*" also ends in a star and would otherwise
        // become a prefix with an empty name.
        if (entry.name == "*") {
            if (section.fallback) {
                Fail(entry.line, "a second \"*\" record (first on line " +
                                     std::to_string(section.fallback->line) + ")");
            }
            entry.name.clear();
            section.fallback = std::move(entry);
            return;
        }
        const bool prefix = entry.name.back() == '*';
        if (prefix) {
            entry.name.pop_back();
            if (!section.prefixesAllowed) {
                Fail(entry.line, "sound records are whole names; prefixes are for bitmaps only");
            }
            // Tested before the record is added, so the ninth prefix is refused on its own line.
            if (section.prefixes.size() == std::size_t(PrefixRecordCount)) {
                Fail(entry.line, "more than " + std::to_string(PrefixRecordCount) + " prefixes");
            }
        }
        // The star of a prefix is already gone and does not count towards the length. A star still
        // found below is misplaced, as in "a**" or "a*b".
        if (entry.name.size() > DescNameMaxLength) {
            Fail(entry.line, "name \"" + entry.name + "\" longer than " +
                                 std::to_string(DescNameMaxLength) + " characters");
        }
        if (entry.name.find('*') != std::string::npos) {
            Fail(entry.line, "\"*\" only ends a prefix");
        }
        // With this key the prefix "door*" and the whole name "door" can both exist; no whole name
        // can contain a star by now, so the two kinds never collide.
        const std::string key = (prefix ? "*" : "") + entry.name;
        // For a known key emplace keeps the old value, so earlier still gives the line of the
        // first record.
        const auto [earlier, fresh] = section.linesByName.emplace(key, entry.line);
        if (!fresh) {
            Fail(entry.line, "\"" + entry.name + "\" again (first on line " +
                                 std::to_string(earlier->second) + ")");
        }
        (prefix ? section.prefixes : section.wholeNames).push_back(std::move(entry));
    }

    // Makes the checks that need the complete section, then lays out its records. A missing
    // section has no line of its own and is reported at the last line read.
    std::vector<DescriptionRecord> Finish(const Section& section) const {
        if (section.headerLine == 0) {
            Fail(line_, std::string("no section ") + section.title);
        }
        if (!section.fallback) {
            Fail(section.headerLine,
                 std::string("section ") + section.title + " has no \"*\" record");
        }
        // Fewer than eight prefixes are accepted as long as no whole name follows. With five, the
        // first whole name would land at record 6 and be matched as a prefix.
        if (section.prefixesAllowed && !section.wholeNames.empty() &&
            section.prefixes.size() != std::size_t(PrefixRecordCount)) {
            // Records 1 to 8 are read as prefixes whatever they hold.
            Fail(section.headerLine, std::string("section ") + section.title + " has " +
                                         std::to_string(section.prefixes.size()) +
                                         " prefixes; whole names need exactly " +
                                         std::to_string(PrefixRecordCount) + " before them");
        }
        // Record 0 is not part of this count, so the finished table can hold MaxDescCount + 1
        // records.
        const std::size_t count = section.prefixes.size() + section.wholeNames.size();
        if (count > std::size_t(MaxDescCount)) {
            Fail(section.headerLine, std::string("section ") + section.title + " has " +
                                         std::to_string(count) + " records; at most " +
                                         std::to_string(MaxDescCount) + " fit");
        }
        std::vector<DescriptionRecord> records;
        const auto add = [&records](const Entry& e) {
            records.push_back(DescriptionRecord::Make(e.name, e.category, e.text));
        };
        // The order of these additions fixes the record numbers: the fallback is 0, the prefixes
        // start at 1, and after eight of them the whole names start at 9.
        add(*section.fallback);
        for (const Entry& e : section.prefixes) {
            add(e);
        }
        for (const Entry& e : section.wholeNames) {
            add(e);
        }
        return records;
    }

    std::string sourceName_;
    int line_ = 0;
    Section sounds_{"[sounds]", SoundCategoryLetters, false};
    Section bitmaps_{"[bitmaps]", BitmapCategoryLetters, true};
    // Null until the first heading, then points at one of the two members above; a copied Parser
    // would still point into the original.
    Section* section_ = nullptr;
};

} // namespace

DescriptionTables ParseDescriptionSource(std::string_view text, const std::string& sourceName) {
    return Parser(sourceName).Parse(text);
}

} // namespace quorvel::tools
