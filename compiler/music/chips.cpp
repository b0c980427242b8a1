// The chip tables of the VGM header and command stream.
#include "music/chips.h"


namespace tarnwick::music {
namespace {

// Each row pairs a byte offset in the VGM header with the chip whose clock is stored there, with
// the offsets rising row by row. The converter refuses a song when a listed field lies inside the
// header and is non-zero.
constexpr ClockField kForeignClocks[] = {
    {0x10, "YM2413"},      {0x30, "YM2151"},     {0x38, "Sega PCM"},    {0x40, "RF5C68"},
    {0x44, "YM2203"},      {0x48, "YM2608"},     {0x4C, "YM2610"},      {0x50, "YM3812"},
    {0x54, "YM3526"},      {0x58, "Y8950"},      {0x5C, "YMF262"},      {0x60, "YMF278B"},
    {0x64, "YMF271"},      {0x68, "YMZ280B"},    {0x6C, "RF5C164"},     {0x70, "PWM"},
    {0x74, "AY-3-8910"},   {0x80, "Game Boy DMG"}, {0x84, "NES APU"},   {0x88, "MultiPCM"},
    {0x8C, "uPD7759"},     {0x90, "OKIM6258"},   {0x98, "OKIM6295"},    {0x9C, "K051649"},
    {0xA0, "K054539"},     {0xA4, "HuC6280"},    {0xA8, "C140"},        {0xAC, "K053260"},
    {0xB0, "Pokey"},       {0xB4, "QSound"},     {0xB8, "SCSP"},        {0xC0, "WonderSwan"},
    {0xC4, "VSU"},         {0xC8, "SAA1099"},    {0xCC, "ES5503"},      {0xD0, "ES5506"},
    {0xD8, "X1-010"},      {0xDC, "C352"},       {0xE0, "GA20"},        {0xE4, "Mikey"},
    {0xE8, "K007232"},
};

// An inclusive range of command bytes that write to one chip. A single-byte command has first
// equal to last, so {0x56, 0x57} covers two bytes and {0x40, 0x40} covers one.
struct CommandChip {
    std::uint8_t first;
    std::uint8_t last;
    const char* chip;
};

// Command bytes of other chips (and of a second YM2612 or PSG), lowest first.
constexpr CommandChip kCommandChips[] = {
    {0x30, 0x30, "second SN76489"}, {0x3F, 0x3F, "second SN76489"}, {0x40, 0x40, "Mikey"},
    {0x51, 0x51, "YM2413"},  {0x54, 0x54, "YM2151"},  {0x55, 0x55, "YM2203"},   {0x56, 0x57, "YM2608"},
    {0x58, 0x59, "YM2610"},  {0x5A, 0x5A, "YM3812"},  {0x5B, 0x5B, "YM3526"},   {0x5C, 0x5C, "Y8950"},
    {0x5D, 0x5D, "YMZ280B"}, {0x5E, 0x5F, "YMF262"},  {0x68, 0x68, "RF5C68/RF5C164"},
    {0xA0, 0xA0, "AY-3-8910"}, {0xA1, 0xA1, "second YM2413"}, {0xA2, 0xA3, "second YM2612"},
    {0xA4, 0xA4, "second YM2151"}, {0xA5, 0xAF, "second FM chip"},
    {0xB0, 0xB0, "RF5C68"},  {0xB1, 0xB1, "RF5C164"}, {0xB2, 0xB2, "PWM"},      {0xB3, 0xB3, "Game Boy DMG"},
    {0xB4, 0xB4, "NES APU"}, {0xB5, 0xB5, "MultiPCM"}, {0xB6, 0xB6, "uPD7759"}, {0xB7, 0xB7, "OKIM6258"},
    {0xB8, 0xB8, "OKIM6295"}, {0xB9, 0xB9, "HuC6280"}, {0xBA, 0xBA, "K053260"}, {0xBB, 0xBB, "Pokey"},
    {0xBC, 0xBC, "WonderSwan"}, {0xBD, 0xBD, "SAA1099"}, {0xBE, 0xBE, "ES5506"}, {0xBF, 0xBF, "GA20"},
    {0xC0, 0xC0, "Sega PCM"}, {0xC1, 0xC1, "RF5C68"}, {0xC2, 0xC2, "RF5C164"},  {0xC3, 0xC3, "MultiPCM"},
    {0xC4, 0xC4, "QSound"},  {0xC5, 0xC5, "SCSP"},    {0xC6, 0xC6, "WonderSwan"}, {0xC7, 0xC7, "VSU"},
    {0xC8, 0xC8, "X1-010"},  {0xD0, 0xD0, "YMF278B"}, {0xD1, 0xD1, "YMF271"},   {0xD2, 0xD2, "K051649"},
    {0xD3, 0xD3, "K054539"}, {0xD4, 0xD4, "C140"},    {0xD5, 0xD5, "ES5503"}, {0xD6, 0xD6, "ES5506"},
    {0xE1, 0xE1, "C352"},
};

}  // namespace

// The span views the static table, so it stays valid for the whole run and the caller needs no
// copy.
std::span<const ClockField> ForeignClockFields() { return kForeignClocks; }

// Scans the rows in order and returns the first one whose range holds the byte; no two ranges
// overlap, so at most one row can match. For 0x57 the row {0x56, 0x57} matches and the result is
// "YM2608".
std::string ChipOfCommand(std::uint8_t command) {
    for (const CommandChip& row : kCommandChips)
        if (command >= row.first && command <= row.last) return row.chip;
    // A byte in no row, such as 0x66, ends the scan here, and the caller then reports an unknown
    // command instead of a chip by name.
    return "";
}

}  // namespace tarnwick::music
