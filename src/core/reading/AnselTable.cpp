#include "AnselTable.h"

#include <array>

namespace telvor {

namespace {

struct AnselEntry {
    quint8 code;
    char16_t character;
};

// The 69 codes that have a character.
constexpr AnselEntry AnselEntries[] = {
    {0xA1, 0x0141}, // Ł  capital L with stroke
    {0xA2, 0x00D8}, // Ø  capital O with stroke
    {0xA3, 0x0110}, // Đ  capital D with stroke
    {0xA4, 0x00DE}, // Þ  capital thorn
    {0xA5, 0x00C6}, // Æ  capital AE
    {0xA6, 0x0152}, // Œ  capital OE
    {0xA7, 0x02B9}, // ʹ  soft sign (prime)
    {0xA8, 0x00B7}, // ·  middle dot
    {0xA9, 0x266D}, // ♭  flat
    {0xAA, 0x00AE}, // ®  registered
    {0xAB, 0x00B1}, // ±  plus-minus
    {0xAC, 0x01A0}, // Ơ  capital O with horn
    {0xAD, 0x01AF}, // Ư  capital U with horn
    {0xAE, 0x02BC}, // ʼ  alif
    {0xB0, 0x02BB}, // ʻ  ayn
    {0xB1, 0x0142}, // ł  small l with stroke
    {0xB2, 0x00F8}, // ø  small o with stroke
    {0xB3, 0x0111}, // đ  small d with stroke
    {0xB4, 0x00FE}, // þ  small thorn
    {0xB5, 0x00E6}, // æ  small ae
    {0xB6, 0x0153}, // œ  small oe
    {0xB7, 0x02BA}, // ʺ  hard sign (double prime)
    {0xB8, 0x0131}, // ı  small dotless i
    {0xB9, 0x00A3}, // £  pound
    {0xBA, 0x00F0}, // ð  small eth
    {0xBC, 0x01A1}, // ơ  small o with horn
    {0xBD, 0x01B0}, // ư  small u with horn
    {0xBE, 0x25A1}, // □  empty box
    {0xBF, 0x25A0}, // ■  black box
    {0xC0, 0x00B0}, // °  degree
    {0xC1, 0x2113}, // ℓ  script small l
    {0xC2, 0x2117}, // ℗  sound recording copyright
    {0xC3, 0x00A9}, // ©  copyright
    {0xC4, 0x266F}, // ♯  sharp
    {0xC5, 0x00BF}, // ¿  inverted question mark
    {0xC6, 0x00A1}, // ¡  inverted exclamation mark
    {0xCD, 0x0065}, // e  mid-line e
    {0xCE, 0x006F}, // o  mid-line o
    {0xCF, 0x00DF}, // ß  es zet
    {0xE0, 0x0309}, //    hook above
    {0xE1, 0x0300}, //    grave
    {0xE2, 0x0301}, //    acute
    {0xE3, 0x0302}, //    circumflex
    {0xE4, 0x0303}, //    tilde
    {0xE5, 0x0304}, //    macron
    {0xE6, 0x0306}, //    breve
    {0xE7, 0x0307}, //    dot above
    {0xE8, 0x0308}, //    diaeresis
    {0xE9, 0x030C}, //    caron
    {0xEA, 0x030A}, //    ring above
    {0xEB, 0xFE20}, //    ligature, left half
    {0xEC, 0xFE21}, //    ligature, right half
    {0xED, 0x0315}, //    comma above right
    {0xEE, 0x030B}, //    double acute
    {0xEF, 0x0310}, //    candrabindu
    {0xF0, 0x0327}, //    cedilla
    {0xF1, 0x0328}, //    ogonek
    {0xF2, 0x0323}, //    dot below
    {0xF3, 0x0324}, //    diaeresis below
    {0xF4, 0x0325}, //    ring below
    {0xF5, 0x0333}, //    double underscore
    {0xF6, 0x0332}, //    underscore
    {0xF7, 0x0326}, //    comma below
    {0xF8, 0x031C}, //    left half ring below
    {0xF9, 0x032E}, //    breve below
    {0xFA, 0xFE22}, //    double tilde, left half
    {0xFB, 0xFE23}, //    double tilde, right half
    {0xFC, 0x0338}, //    long solidus overlay
    {0xFE, 0x0313}, //    comma above
};
static_assert(std::size(AnselEntries) == 69);

constexpr quint8 FirstCode = 0xA0;

constexpr std::array<char16_t, 96> AnselCharacters = [] {
    std::array<char16_t, 96> characters{};
    for (const AnselEntry &entry : AnselEntries)
        characters[entry.code - FirstCode] = entry.character;
    return characters;
}();

} // namespace

char16_t anselCharacter(quint8 code) { return code >= FirstCode ? AnselCharacters[code - FirstCode] : 0; }

} // namespace telvor
