#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The travelers waiting at one station (their indices; -1 marks a reusable entry).
//
// The reusable entries are marked in a bit set so that an addition finds the first one
// without a scan; m_swT is therefore read freely but written only through the members. Every
// change takes a new generation number, unique over all lists, so that a copy kept elsewhere
// can tell whether it still matches.
class WaitingRide {
public:
    std::vector<int16_t> m_swT;

    // Persons of a traveler unit, given by the traveler store once it exists; until then each
    // unit counts as one person.
    static int (*m_pfnPersons)(int traveler);

    WaitingRide() : m_gen(++s_gen) {}

    // The entry it took.
    int32_t addTraveler(int32_t t);
    // The last matching entry becomes -1.
    void delTraveler(int32_t t);
    // Entry k becomes -1.
    void clearEntry(size_t k);
    int32_t getNum() const;
    void clearTraveler();
    uint64_t getGeneration() const { return m_gen; }

private:
    std::vector<uint64_t> m_free; // a bit per entry set to -1
    size_t m_low = 0;             // no word below it has a bit
    uint64_t m_gen;
    static uint64_t s_gen;
    void freed(size_t k);
};
