#pragma once
#include <cstdint>
#include <vector>

// The login password in the desktop's secret store (Secret Service), keyed by the login
// identifier. Identifier and password are code page 932 bytes and travel as hex text.
//
// Where no secret service answers, the password is kept in memory for this run only and
// never written anywhere.
class SecretStore {
public:
    // Keeps the password of id; an empty password removes it. True when the secret service
    // holds it, false when it is kept for this run only.
    static bool store(const std::vector<int8_t>& id, const std::vector<int8_t>& password);
    // The password of id: this run's copy, else the secret service's; empty when none.
    static std::vector<int8_t> lookup(const std::vector<int8_t>& id);

    // Off: the secret service is never asked (tests, hosts without a desktop session). On by
    // default unless SENTO_NO_SECRET_SERVICE is set.
    static void setServiceEnabled(bool on);
    static bool isServiceEnabled();
    // Forgets this run's copies.
    static void reset();
};
