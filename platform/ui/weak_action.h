#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace vlm::ui {

// The owner as its own type (enable_shared_from_this gives the base's type): the one place
// that turns `this` into a shared pointer, for a screen that hands itself out as a delegate.
template <class Owner>
std::shared_ptr<Owner> sharedOwner(Owner* owner) {
    return std::static_pointer_cast<Owner>(owner->shared_from_this());
}

// The owner as its own type, held weakly.
template <class Owner>
std::weak_ptr<Owner> weakOwner(Owner* owner) {
    return sharedOwner(owner);
}

// An action that calls a member of its owner only while the owner lives: the owner is held
// weakly, so a button, a notification, a timer or a delayed call never keeps a screen alive,
// and once the screen is gone the action does nothing. The owner is any class that derives
// from std::enable_shared_from_this (directly or through a base such as ViewController) and
// is already held by a shared_ptr when the action is made (viewDidLoad, not a constructor).
//
//   button->addAction(weakAction(this, &LoginViewController::getSmsCode));
//
// The action takes the arguments the member takes, so it also serves callbacks with
// arguments (a reply, a chosen row). The owner may also be given as a weak_ptr (a part of
// a screen holding its delegate weakly).
template <class Owner, class Class, class... Args>
std::function<void(Args...)> weakAction(std::weak_ptr<Owner> owner,
                                        void (Class::*method)(Args...)) {
    static_assert(std::is_base_of_v<Class, Owner>, "the member must belong to the owner");
    return [owner = std::move(owner), method](Args... args) {
        if (auto strongOwner = owner.lock())
            ((*strongOwner).*method)(std::forward<Args>(args)...);
    };
}

template <class Owner, class Class, class... Args>
std::function<void(Args...)> weakAction(Owner* owner, void (Class::*method)(Args...)) {
    return weakAction(weakOwner(owner), method);
}

// The same for a callback whose arguments the member does not need (a notification, a
// timer's tick): the action takes Ignored... and drops them.
//
//   center.addObserver(name, weakActionDroppingArguments<const foundation::Notification&>(
//                                this, &LeftMenuViewController::checkMenuList));
template <class... Ignored, class Owner, class Class>
std::function<void(Ignored...)> weakActionDroppingArguments(Owner* owner, void (Class::*method)()) {
    static_assert(std::is_base_of_v<Class, Owner>, "the member must belong to the owner");
    return [owner = weakOwner(owner), method](Ignored...) {
        if (auto strongOwner = owner.lock())
            ((*strongOwner).*method)();
    };
}

// An action that keeps its owner alive until it has run, as a block that captures its screen
// does on the phone: a reply, a script result or a timer the design lets hold the screen.
// Same owner rules as weakAction.
//
//   request.requestDealer(ui::strongAction(this, &DealerViewController::showDealer), ...);
template <class Owner, class Class, class... Args>
std::function<void(Args...)> strongAction(Owner* owner, void (Class::*method)(Args...)) {
    static_assert(std::is_base_of_v<Class, Owner>, "the member must belong to the owner");
    return [owner = sharedOwner(owner), method](Args... args) {
        ((*owner).*method)(std::forward<Args>(args)...);
    };
}

// The same for a member of a part that its owner holds (a step of a screen): the owner is
// kept alive, so the part, which lives as long as the owner, is too.
template <class Owner, class Part, class Class, class... Args>
std::function<void(Args...)> strongAction(Owner* owner, Part* part,
                                          void (Class::*method)(Args...)) {
    static_assert(std::is_base_of_v<Class, Part>, "the member must belong to the part");
    return [owner = sharedOwner(owner), part, method](Args... args) {
        (part->*method)(std::forward<Args>(args)...);
    };
}

// strongAction for a callback whose arguments the member does not need.
template <class... Ignored, class Owner, class Class>
std::function<void(Ignored...)> strongActionDroppingArguments(Owner* owner,
                                                              void (Class::*method)()) {
    static_assert(std::is_base_of_v<Class, Owner>, "the member must belong to the owner");
    return [owner = sharedOwner(owner), method](Ignored...) { ((*owner).*method)(); };
}

}  // namespace vlm::ui
