// SPDX-License-Identifier: GPL-3.0-or-later
#include "doslayer/TerminalText.h"

#include "doslayer/TextOps.h"

#include <array>

namespace quorvel::doslayer {

namespace {

// The characters of code page 437 for the bytes 0x80 to 0xFF, in UTF-8; 0xFF is the no-break
// space.
constexpr std::array<std::string_view, 128> UpperHalf = {
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", "\u00a0",
};

// The printable ASCII characters, each standing for itself.
constexpr std::string_view Ascii = " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                   "[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";

} // namespace

std::string_view GlyphOnTerminal(std::uint8_t character) {
    if (character >= 0x80) {
        return UpperHalf[character - 0x80u];
    }
    if (IsControlByte(static_cast<char>(character))) {
        return "?";
    }
    return Ascii.substr(character - 0x20u, 1);
}

std::string ShownOnTerminal(std::string_view text) {
    std::string shown;
    AppendShownOnTerminal(shown, text);
    return shown;
}

void AppendShownOnTerminal(std::string& shown, std::string_view text) {
    shown.reserve(shown.size() + text.size());
    for (const char c : text) {
        const auto byte = static_cast<std::uint8_t>(c);
        // Printable ASCII, nearly all of a transcript, stands for itself.
        if (byte >= 0x20 && byte < 0x7F) {
            shown.push_back(c);
        } else {
            shown += GlyphOnTerminal(byte);
        }
    }
}

} // namespace quorvel::doslayer
