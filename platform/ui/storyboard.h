#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/view_controller.h"

namespace vlm::ui {

// A storyboard is a registry of scenes (identifier -> factory) and segues (source scene,
// identifier -> destination scene, kind). The application registers its storyboard "Main"
// in code. Instantiating an unknown identifier is a programming error: it aborts with a
// message that names the identifier.
class Storyboard : public std::enable_shared_from_this<Storyboard> {
  public:
    using Factory = std::function<std::shared_ptr<ViewController>()>;
    enum class SegueKind { Show, Push, Present, PresentModally };

    static std::shared_ptr<Storyboard> named(const std::string& name);  // made on first use

    void registerScene(const std::string& identifier, Factory factory);
    void setInitialScene(const std::string& identifier);
    void registerSegue(const std::string& sourceIdentifier, const std::string& segueIdentifier,
                       const std::string& destinationIdentifier, SegueKind kind);
    bool hasScene(const std::string& identifier) const;

    std::shared_ptr<ViewController> instantiateViewController(const std::string& identifier);
    std::shared_ptr<ViewController> instantiateInitialViewController();

    // Performs a segue from source (used by ViewController::performSegue).
    void performSegue(const std::shared_ptr<ViewController>& source, const std::string& identifier,
                      const void* sender);

    const std::string& name() const { return name_; }
    explicit Storyboard(std::string name) : name_(std::move(name)) {}

  private:
    struct Segue {
        std::string destination;
        SegueKind kind;
    };
    std::string name_;
    std::string initial_;
    std::map<std::string, Factory> scenes_;
    std::map<std::pair<std::string, std::string>, Segue> segues_;
};

[[noreturn]] void storyboardTypeMismatch(const std::string& identifier);

// Typed instantiation: aborts with a message when the scene is of another class.
template <class T>
std::shared_ptr<T> instantiate(Storyboard& storyboard, const std::string& identifier) {
    auto controller =
        std::dynamic_pointer_cast<T>(storyboard.instantiateViewController(identifier));
    if (!controller)
        storyboardTypeMismatch(identifier);
    return controller;
}

}  // namespace vlm::ui
