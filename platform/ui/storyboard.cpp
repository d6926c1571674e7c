/*
 * Keeps named storyboards in one process-wide table and turns their scene and segue registrations
 * into view controllers on screen. Scenes and segues are looked up only when used, so they may be
 * registered in any order before that. Performing a segue finds its entry by the source's scene
 * identifier, makes the destination through its factory, lets the source prepare it, then pushes
 * or presents it. Every failed lookup ends the program with a message.
 */
#include "platform/ui/storyboard.h"

#include <cstdio>
#include <cstdlib>

#include "platform/ui/navigation_controller.h"
#include "platform/ui/view_controller.h"

namespace vlm::ui {

namespace {

[[noreturn]] void programmingError(const std::string& message) {
    // abort need not flush stdio buffers, so the message is flushed first or it could be lost.
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
}

std::map<std::string, std::shared_ptr<Storyboard>>& storyboards() {
    // Built at the first call, so code that runs during static initialization can already register
    // scenes. Nothing removes an entry, so a storyboard lives until the program exits.
    static std::map<std::string, std::shared_ptr<Storyboard>> all;
    return all;
}

}  // namespace

std::shared_ptr<Storyboard> Storyboard::named(const std::string& name) {
    auto& slot = storyboards()[name];
    // operator[] has already inserted a null pointer for a new name; filling it through the
    // reference makes later calls return the same storyboard.
    if (!slot)
        slot = std::make_shared<Storyboard>(name);
    return slot;
}

void Storyboard::registerScene(const std::string& identifier, Factory factory) {
    scenes_[identifier] = std::move(factory);
}

void Storyboard::setInitialScene(const std::string& identifier) {
    initial_ = identifier;
}

void Storyboard::registerSegue(const std::string& sourceIdentifier,
                               const std::string& segueIdentifier,
                               const std::string& destinationIdentifier, SegueKind kind) {
    // The source scene is part of the key, so two scenes can use the same segue identifier.
    // Registering the same pair again replaces the earlier destination and kind.
    segues_[{sourceIdentifier, segueIdentifier}] = Segue{destinationIdentifier, kind};
}

bool Storyboard::hasScene(const std::string& identifier) const {
    return scenes_.count(identifier) > 0;
}

std::shared_ptr<ViewController> Storyboard::instantiateViewController(
    const std::string& identifier) {
    auto scene = scenes_.find(identifier);
    // A scene registered with an empty factory stops the program here too, although hasScene
    // answers true for it.
    if (scene == scenes_.end() || !scene->second)
        programmingError("Storyboard '" + name_ + "' has no scene '" + identifier + "'");
    auto controller = scene->second();
    if (!controller)
        programmingError("Storyboard '" + name_ + "' scene '" + identifier + "' made nothing");
    // performSegue later reads this identifier from the controller to find its segues.
    // shared_from_this needs a storyboard owned by a shared_ptr, as named() makes it.
    controller->setStoryboardInfo(identifier, shared_from_this());
    return controller;
}

std::shared_ptr<ViewController> Storyboard::instantiateInitialViewController() {
    if (initial_.empty())
        programmingError("Storyboard '" + name_ + "' has no initial scene");
    return instantiateViewController(initial_);
}

void Storyboard::performSegue(const std::shared_ptr<ViewController>& source,
                              const std::string& identifier, const void* sender) {
    const std::string& sourceScene = source->storyboardIdentifier();
    auto found = segues_.find({sourceScene, identifier});
    if (found == segues_.end())
        programmingError("Storyboard '" + name_ + "': scene '" + sourceScene + "' has no segue '" +
                         identifier + "'");
    // A copy, because the factory and prepareForSegue run before the kind is read and could
    // register this segue again.
    const Segue segue = found->second;
    StoryboardSegue description{identifier, source, instantiateViewController(segue.destination)};
    // The destination exists but is not yet shown, so the source can still hand it data.
    source->prepareForSegue(description, sender);
    auto destination = description.destination;
    switch (segue.kind) {
        case SegueKind::Show:
        case SegueKind::Push:
            if (auto navigation = source->navigationController()) {
                navigation->pushViewController(destination, true);
                return;
            }
            // Show falls back to a presentation outside a navigation controller.
            if (segue.kind == SegueKind::Push)
                programmingError("Push segue '" + identifier + "' from '" + sourceScene +
                                 "' needs a navigation controller");
            source->presentViewController(destination, true);
            return;
        case SegueKind::Present:
        case SegueKind::PresentModally:
            source->presentViewController(destination, true);
            return;
    }
}

// Lets the instantiate template in the header reach programmingError, which is local to this file.
[[noreturn]] void storyboardTypeMismatch(const std::string& identifier) {
    programmingError("Storyboard scene '" + identifier + "' is of another class");
}

}  // namespace vlm::ui
