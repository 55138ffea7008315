/*
 * Checks the password store when no secret service can be reached: storing reports failure, yet
 * the password can be looked up until it is forgotten.
 */
#include "platform/SecretStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// No secret service answers: the password lives for this run only.
TEST(SecretStoreTest, WithoutAServiceThePasswordIsKeptForTheRunOnly) {
    const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied at once, because changing the variable may invalidate the pointer from getenv.
    const std::string saved = old ? old : "";
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/sento-bus", 1);
    SecretStore::reset();
    SecretStore::setServiceEnabled(true);
    const std::vector<int8_t> id = {'a', 'b', 0, 0}, pass = {'p', 'w', 0, 0};
    EXPECT_FALSE(SecretStore::store(id, pass));
    // The padding zeros are not part of the password that comes back.
    EXPECT_EQ(SecretStore::lookup(id), (std::vector<int8_t>{'p', 'w'}));
    EXPECT_TRUE(SecretStore::lookup({'z'}).empty());
    // An empty password forgets it.
    SecretStore::store(id, {0, 0});
    EXPECT_TRUE(SecretStore::lookup(id).empty());
    SecretStore::setServiceEnabled(false);
    SecretStore::reset();
    // A variable that was unset must be removed again, not left empty.
    if (old)
        ::setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
    else
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

} // namespace
