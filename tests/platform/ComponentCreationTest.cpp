// Creating an object of a registered class, as the system creates one from its in-process server.
#include "platform/ComponentRegistry.h"

#include <gtest/gtest.h>

namespace {

using platform::ComponentRegistry;

const QString kMade = QStringLiteral("{CCCCCCCC-0000-0000-0000-00000000000C}");
const QString kDescribed = QStringLiteral("{DDDDDDDD-0000-0000-0000-00000000000D}");

// Registers one class with a factory that counts its calls and one class with no factory; the
// shared registry is cleared before and after each test, so neither class outlives the test.
class ComponentCreation : public ::testing::Test {
protected:
    void SetUp() override
    {
        registry.clear();
        // Each call returns a new int holding the count so far, so the second object made holds 2.
        registry.registerClass({kMade, "Made", "/lib/made.so", [this] {
                                    ++created;
                                    return std::make_shared<int>(created);
                                }});
        registry.registerClass({kDescribed, "Described", "/lib/described.so"});
    }
    void TearDown() override { registry.clear(); }

    ComponentRegistry& registry = ComponentRegistry::instance();
    int created = 0;
};

TEST_F(ComponentCreation, EachCreationMakesANewObjectOfTheClass)
{
    // The id in lower case still finds the class, and this first creation runs the factory.
    const auto first = registry.createInstance(kMade.toLower());
    const auto second = registry.createInstance(kMade);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Compares the pointers: two separate objects, not one handed out twice.
    EXPECT_NE(first, second);
    EXPECT_EQ(*std::static_pointer_cast<int>(second), 2);
}

TEST_F(ComponentCreation, AClassOnlyDescribedOrNotRegisteredCannotBeCreated)
{
    EXPECT_EQ(registry.createInstance(kDescribed), nullptr);
    EXPECT_EQ(registry.createInstance("{EEEEEEEE-0000-0000-0000-00000000000E}"), nullptr);
    // Zero: neither failed creation ran any factory.
    EXPECT_EQ(created, 0);
}

}  // namespace
