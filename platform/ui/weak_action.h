#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace vlm::ui {

// The owner as its own type, held weakly (enable_shared_from_this gives the base's type).
template <class Owner>
std::weak_ptr<Owner> weakOwner(Owner* owner) {
    return std::static_pointer_cast<Owner>(owner->shared_from_this());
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

}  // namespace vlm::ui
