#pragma once
#include <cstdint>
#include <vector>

// The travelers waiting at one station (their indices; -1 marks a reusable entry).
class WaitingRide {
public:
    std::vector<int16_t> m_swT;

    // Persons of a traveler unit, given by the traveler store once it exists; until then each
    // unit counts as one person.
    static int (*m_pfnPersons)(int traveler);

    void addTraveler(int32_t t);
    // The last matching entry becomes -1.
    void delTraveler(int32_t t);
    int32_t getNum() const;
    void clearTraveler() { m_swT.clear(); }
};
