/*
 * Checks who hears a posted notification and in which order, with each handler adding one letter
 * to a string that the tests compare. A registration lives as long as its token, so tokens are
 * kept in local variables even where nothing reads them again. The later tests end or add
 * registrations while a delivery is running, or after the centre itself is gone.
 */
#include "platform/foundation/notification_center.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace vlm::foundation {
namespace {

class NotificationCenterTest : public ::testing::Test {
  protected:
    NotificationCenter::Handler record(char mark) {
        return [this, mark](const Notification&) { heard += mark; };
    }

    NotificationCenter center;
    std::string heard;
};

TEST_F(NotificationCenterTest, DeliversOncePerRegistrationInRegistrationOrder) {
    const int poster = 0;
    const void* seenObject = nullptr;
    auto first = center.addObserver("checkNotifBadge", [&](const Notification& note) {
        heard += 'a';
        seenObject = note.object;
    });
    auto other = center.addObserver("refreshMessages", record('x'));
    auto second = center.addObserver("checkNotifBadge", record('b'));
    // The same letter under the same name counts as a registration of its own, so the post gives
    // "aba". The observer of the other name adds no x.
    auto again = center.addObserver("checkNotifBadge", record('a'));

    center.post("checkNotifBadge", &poster);

    EXPECT_EQ(heard, "aba");
    EXPECT_EQ(seenObject, &poster);
    EXPECT_EQ(center.observerCount("checkNotifBadge"), 3u);
}

TEST_F(NotificationCenterTest, EndedRegistrationsHearNothing) {
    auto destroyed = std::make_optional(center.addObserver("n", record('d')));
    auto reset = center.addObserver("n", record('r'));
    auto replaced = center.addObserver("n", record('o'));
    auto kept = center.addObserver("n", record('k'));

    destroyed.reset();
    reset.reset();
    // Assigning a new token ends the old registration and adds the new one at the back of the
    // line, so the result is "kN" and not "Nk".
    replaced = center.addObserver("n", record('N'));
    center.post("n");

    EXPECT_EQ(heard, "kN");
    EXPECT_EQ(center.observerCount("n"), 2u);
}

TEST_F(NotificationCenterTest, MovedTokenKeepsTheRegistration) {
    auto token = center.addObserver("n", record('a'));
    ObserverToken moved(std::move(token));
    // Resetting the token that was moved from must leave the registration with its new owner.
    token.reset();

    center.post("n");

    EXPECT_EQ(heard, "a");
}

TEST_F(NotificationCenterTest, HandlersMayChangeRegistrationsDuringDelivery) {
    ObserverToken later;
    ObserverToken added;
    std::optional<ObserverToken> self;
    bool firstDelivery = true;
    auto first = center.addObserver("n", [&](const Notification&) {
        heard += '1';
        // The changes happen during the first delivery alone. The two observers behind this one
        // are dropped before their turn and stay silent, while the one added now waits for the
        // next post: "1" first, then "1+".
        if (std::exchange(firstDelivery, false)) {
            later.reset();
            self.reset();
            added = center.addObserver("n", record('+'));
        }
    });
    self = center.addObserver("n", [this](const Notification&) { heard += 's'; });
    later = center.addObserver("n", record('L'));

    center.post("n");
    EXPECT_EQ(heard, "1");

    heard.clear();
    center.post("n");
    EXPECT_EQ(heard, "1+");
}

TEST_F(NotificationCenterTest, HandlerMayEndItsOwnRegistration) {
    std::optional<ObserverToken> token;
    token = center.addObserver("n", [&](const Notification&) {
        heard += 'a';
        // The token is ended while its own handler is still running, so the centre must keep that
        // handler alive until it returns.
        token.reset();
    });

    center.post("n");
    center.post("n");

    EXPECT_EQ(heard, "a");
}

TEST(NotificationCenterLifetimeTest, TokenMayOutliveItsCentre) {
    // Ending the registration after the centre is gone must not touch freed memory (the
    // sanitizer build reports it).
    ObserverToken token;
    {
        NotificationCenter shortLived;
        token = shortLived.addObserver("n", [](const Notification&) {});
        ASSERT_EQ(shortLived.observerCount("n"), 1u);
    }
    token.reset();
}

}  // namespace
}  // namespace vlm::foundation
