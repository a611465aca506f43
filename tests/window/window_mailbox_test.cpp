// What passes between the window's thread and the machine's: a pause holds
// the machine until it ends or the run is to end, the window gets the newest
// frame and is woken once for frames that wait, keys keep their order.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "app/window/window_mailbox.h"

namespace {
using namespace std::chrono_literals;

VideoFrame frame(uint64_t number, uint64_t serial) {
    VideoFrame f;
    f.number = number;
    f.picture_serial = serial;
    f.pixels.assign(16, static_cast<uint8_t>(number));
    return f;
}

TEST(WindowMailbox, APauseHoldsTheMachineUntilItEndsOrTheRunIsToEnd) {
    for (bool by_quit : {false, true}) {
        WindowMailbox mailbox;
        mailbox.hold(true);
        EXPECT_TRUE(mailbox.held());
        auto machine = std::async(std::launch::async, [&] { mailbox.wait_while_held(); });
        EXPECT_EQ(machine.wait_for(100ms), std::future_status::timeout) << "held";
        if (by_quit) {
            mailbox.ask_quit();
        } else {
            mailbox.hold(false);
        }
        EXPECT_EQ(machine.wait_for(1s), std::future_status::ready) << (by_quit ? "quit" : "resumed");
        EXPECT_EQ(mailbox.quit_asked(), by_quit);
    }
}

TEST(WindowMailbox, TheWindowGetsTheNewestFrameAndIsWokenOnceForThoseWaiting) {
    WindowMailbox mailbox;
    VideoFrame taken;
    EXPECT_FALSE(mailbox.take_frame(taken));
    EXPECT_TRUE(mailbox.post_frame(frame(1, 10)));
    EXPECT_FALSE(mailbox.post_frame(frame(2, 11))) << "one is waiting already: no second wake-up";
    ASSERT_TRUE(mailbox.take_frame(taken));
    EXPECT_EQ(taken.number, 2u);
    EXPECT_FALSE(mailbox.take_frame(taken));
    EXPECT_FALSE(mailbox.post_frame(frame(3, 11))) << "the same picture again";
    EXPECT_FALSE(mailbox.take_frame(taken));
    EXPECT_TRUE(mailbox.post_frame(frame(4, 0))) << "a picture of no known serial is new";
}

TEST(WindowMailbox, KeysComeInTheOrderPressedAndTheEndCarriesItsStatus) {
    WindowMailbox mailbox;
    mailbox.push_key(BiosKey{'a', 0x1E});
    mailbox.push_key(BiosKey{0, 0x3B});
    BiosKey key;
    ASSERT_TRUE(mailbox.next_key(key));
    EXPECT_EQ(key.ascii, 'a');
    ASSERT_TRUE(mailbox.next_key(key));
    EXPECT_EQ(key.scan, 0x3B);
    EXPECT_FALSE(mailbox.next_key(key));
    int status = -1;
    EXPECT_FALSE(mailbox.ended(status));
    mailbox.machine_ended(3);
    EXPECT_TRUE(mailbox.ended(status));
    EXPECT_EQ(status, 3);
}
}  // namespace
