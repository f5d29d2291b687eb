/*
 * Checks that nested BusyCursor objects show the wait cursor as the application override cursor,
 * and that the override is removed only when the outermost one is destroyed.
 */
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

#include "platform/busycursor.h"

// Busy pointers nest: the arrow comes back only when the outermost ends.
TEST(BusyCursor, TheArrowComesBackWhenTheLastBusyPointerEnds) {
    ASSERT_FALSE(platform::busyCursorShown());
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        platform::BusyCursor outer;
        EXPECT_TRUE(platform::busyCursorShown());
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            // The inner pointer ends first, and the outer one must keep the wait cursor in place.
            platform::BusyCursor inner;
            EXPECT_TRUE(platform::busyCursorShown());
        }
        EXPECT_TRUE(platform::busyCursorShown());
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_FALSE(platform::busyCursorShown());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
