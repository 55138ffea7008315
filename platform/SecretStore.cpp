/*
 * Keeps login passwords in two layers: a map that lives for this run and, when enabled, the
 * desktop's secret service through libsecret. store writes the run's copy first and then the
 * service; lookup asks in the same order and fills the run's copy from what the service returns.
 * The hex text of the id is the key in both. The maps and the switch are statics shared by all
 * callers, with no lock.
 */
#include "platform/SecretStore.h"

#include <libsecret/secret.h>

#include <cstdlib>
#include <map>
#include <string>

namespace {

std::map<std::string, std::vector<int8_t>>& runCopies() {
    static std::map<std::string, std::vector<int8_t>> m;
    return m;
}

// What the secret service is known to hold, so that an unchanged password is not sent again
// on every save (an unlock prompt of the keyring would stop the game each time).
std::map<std::string, std::string>& serviceHolds() {
    static std::map<std::string, std::string> m;
    return m;
}

int g_enabled = -1; // -1 not decided yet

const SecretSchema* schema() {
    // libsecret is handed a pointer to it, so it is built once and kept. The zeroed rest matters:
    // the first attribute without a name ends the list.
    static const SecretSchema s = [] {
        SecretSchema v{};
        v.name = "org.sento.Login";
        v.flags = SECRET_SCHEMA_NONE;
        v.attributes[0].name = "id";
        v.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        return v;
    }();
    return &s;
}

std::string toHex(const std::vector<int8_t>& b) {
    static const char* const digits = "0123456789abcdef";
    std::string s;
    for (int8_t c : b) {
        if (c == 0) break; // the text ends at its first zero byte
        // Without the cast a byte such as 0x83 would be negative and index before the table; as
        // 131 it gives "83".
        const auto u = static_cast<uint8_t>(c);
        s += digits[u >> 4];
        s += digits[u & 15];
    }
    return s;
}

// The reverse of toHex: lower-case digits only. One foreign character empties the whole result,
// and an odd last digit is ignored.
std::vector<int8_t> fromHex(const char* s) {
    std::vector<int8_t> out;
    const auto nib = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    for (; s[0] && s[1]; s += 2) {
        const int hi = nib(s[0]), lo = nib(s[1]);
        if (hi < 0 || lo < 0) return {};
        out.push_back(static_cast<int8_t>(hi << 4 | lo));
    }
    return out;
}

} // namespace

void SecretStore::setServiceEnabled(bool on) {
    g_enabled = on ? 1 : 0;
}

bool SecretStore::isServiceEnabled() {
    // The environment is read once, at the first question, and not at all when setServiceEnabled
    // came earlier.
    if (g_enabled < 0) g_enabled = std::getenv("SENTO_NO_SECRET_SERVICE") ? 0 : 1;
    return g_enabled == 1;
}

// Passwords in the service itself stay, so a later lookup can find them again.
void SecretStore::reset() {
    runCopies().clear();
    serviceHolds().clear();
}

bool SecretStore::store(const std::vector<int8_t>& id, const std::vector<int8_t>& password) {
    const std::string key = toHex(id);
    const std::string secret = toHex(password);
    if (secret.empty())
        runCopies().erase(key);
    else
        runCopies()[key] = fromHex(secret.c_str());
    if (!isServiceEnabled()) return false;
    const auto known = serviceHolds().find(key);
    // A removal is remembered as an empty text, so repeating it is not sent either.
    if (known != serviceHolds().end() && known->second == secret) return true;
    GError* err = nullptr;
    gboolean ok;
    if (secret.empty()) {
        secret_password_clear_sync(schema(), nullptr, &err, "id", key.c_str(), nullptr);
        // Clearing also returns false when there was nothing to clear, so the error alone decides.
        ok = err == nullptr;
    } else {
        ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, "sento login",
                                        secret.c_str(), nullptr, &err, "id", key.c_str(), nullptr);
    }
    if (err) g_error_free(err);
    if (ok)
        serviceHolds()[key] = secret;
    else
        serviceHolds().erase(key);
    return ok;
}

std::vector<int8_t> SecretStore::lookup(const std::vector<int8_t>& id) {
    const std::string key = toHex(id);
    const auto it = runCopies().find(key);
    if (it != runCopies().end()) return it->second;
    if (!isServiceEnabled()) return {};
    GError* err = nullptr;
    gchar* s = secret_password_lookup_sync(schema(), nullptr, &err, "id", key.c_str(), nullptr);
    if (err) g_error_free(err);
    if (!s) return {};
    std::vector<int8_t> out = fromHex(s);
    secret_password_free(s);
    // Only a find is remembered; after a miss the next lookup asks the service again.
    if (!out.empty()) {
        runCopies()[key] = out;
        serviceHolds()[key] = toHex(out);
    }
    return out;
}
