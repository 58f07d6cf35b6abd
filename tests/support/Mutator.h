#pragma once
// Damaged variants of valid inputs, made from a seeded generator, for the tests that feed
// readers hostile data and for the drivers of bench/fuzz. Header only: both link nothing else.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace mutation {

// Bytes that mean something to our readers: markup, quotes, line ends, byte order marks, the
// lead bytes of long UTF-8 sequences.
inline char SpecialByte(std::mt19937& random)
{
    static const char kSpecial[] = "<>/\"'=!?-[];\r\n\\\x00\xEF\xBB\xBF\xFF\xFE\xC0\xF0\x80";
    return kSpecial[random() % (sizeof kSpecial - 1)];
}

// One to four edits: flipped bits, meaningful bytes, cut, removed or doubled ranges.
inline std::string Mutate(const std::string& input, std::mt19937& random)
{
    std::string s = input;
    const int edits = 1 + int(random() % 4);
    for (int e = 0; e < edits && !s.empty(); ++e) {
        const size_t at = random() % s.size();
        const size_t span = 1 + random() % std::min<size_t>(s.size() - at, 64);
        switch (random() % 6) {
        case 0: s[at] = char(s[at] ^ (1 << (random() % 8))); break;
        case 1: s[at] = SpecialByte(random); break;
        case 2: s.resize(at); break;
        case 3: s.erase(at, span); break;
        case 4: s.insert(at, s.substr(at, span)); break;
        default: s.insert(at, 1, SpecialByte(random)); break;
        }
    }
    return s;
}

// A length or count grown or pushed to an extreme: a run of digits in text becomes a huge or
// negative number; in binary, a 16- or 32-bit field near the start (where headers keep their
// sizes and offsets) takes an extreme value.
inline void GrowField(std::string& s, std::mt19937& random)
{
    if (s.empty())
        return;
    static const char* const kNumbers[] = {"0", "-1", "65535", "2147483647", "4294967296",
                                           "99999999999999999999", "-2147483648", "1e308"};
    // Text: find a digit at or after a random place.
    const size_t from = random() % s.size();
    const size_t digit = s.find_first_of("0123456789", from);
    if (digit != std::string::npos && random() % 2) {
        size_t end = digit;
        while (end < s.size() && s[end] >= '0' && s[end] <= '9')
            ++end;
        s.replace(digit, end - digit, kNumbers[random() % (sizeof kNumbers / sizeof *kNumbers)]);
        return;
    }
    static const uint32_t kExtremes[] = {0, 1, 0x7F, 0x80, 0xFF, 0x7FFF, 0x8000, 0xFFFF,
                                         0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
    const uint32_t value = kExtremes[random() % (sizeof kExtremes / sizeof *kExtremes)];
    const size_t width = random() % 2 ? 4 : 2;
    const size_t window = std::min<size_t>(s.size(), random() % 4 ? 128 : s.size());
    const size_t at = random() % window;
    const bool big = random() % 2;
    for (size_t i = 0; i < width && at + i < s.size(); ++i) {
        const size_t shift = 8 * (big ? width - 1 - i : i);
        s[at + i] = char((value >> shift) & 0xFF);
    }
}

// The edits of Mutate, and now and then a splice (the head of one input joined to the tail of
// another of the corpus) or a grown length or count.
inline std::string MutateAny(const std::vector<std::string>& corpus, size_t pick, std::mt19937& random)
{
    std::string s = corpus[pick % corpus.size()];
    switch (random() % 4) {
    case 0: {
        const std::string& other = corpus[random() % corpus.size()];
        const size_t head = s.empty() ? 0 : random() % s.size();
        const size_t tail = other.empty() ? 0 : random() % other.size();
        s = s.substr(0, head) + other.substr(tail);
        break;
    }
    case 1:
        for (int i = 1 + int(random() % 3); i > 0; --i)
            GrowField(s, random);
        break;
    default:
        break;
    }
    return Mutate(s, random);
}

} // namespace mutation
