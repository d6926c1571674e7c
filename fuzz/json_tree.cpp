// Reply parsing read the way the newer screens read it: every node through the tree
// reader, plus paths that leave the tree.
#include <string>
#include <utility>

#include "fuzz/walk.h"
#include "platform/json/tree.h"

namespace {

void readNode(vlm::json::Tree::Node node) {
    (void)node.exists();
    (void)node.isNull();
    (void)node.count();
    (void)node.string();
    (void)node.text();
    (void)node.integer();
    (void)node.number();
    (void)node.boolean();
    (void)node["missing"][3]["x"].text();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using vlm::json::Tree;
    const Tree tree = Tree::parse(vlm::fuzz::textOf(data, size));
    readNode(tree.root());
    (void)tree["data"]["list"][0]["name"].text();
    // Every node reached through the reader's own paths, without recursion.
    std::vector<Tree::Node> pending{tree.root()};
    while (!pending.empty()) {
        const Tree::Node node = pending.back();
        pending.pop_back();
        readNode(node);
        if (node.raw() == nullptr)
            continue;
        if (node.raw()->is_object()) {
            for (const auto& member : node.raw()->items())
                pending.push_back(node[member.key()]);
        } else if (node.raw()->is_array()) {
            for (std::size_t i = 0; i < node.count(); ++i)
                pending.push_back(node[i]);
        }
    }
    return 0;
}
