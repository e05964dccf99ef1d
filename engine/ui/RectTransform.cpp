/*
 * Turns anchors, pivots and scales into rectangles. ComputeUiNode climbs from an object to its
 * root, picks a starting node, then walks back down through UiNode::Child, which lays out one
 * level at a time. The size and screen queries repeat this walk on each call.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

ScreenRect RectTransform::LayoutIn(const ScreenRect& parent) const {
    const glm::vec2 parentMin = parent.min(), parentSize = parent.size();
    const glm::vec2 anchorLo = parentMin + parentSize * anchorMin;
    const glm::vec2 anchorHi = parentMin + parentSize * anchorMax;
    const glm::vec2 size = (anchorHi - anchorLo) + sizeDelta;
    // The pivot is a fraction of both the anchored span and the widget. In a 200x100 parent at the
    // origin, anchors 0 to 1, sizeDelta -20 and a centred pivot give size 180x80 and lower corner
    // (10, 10).
    const glm::vec2 pivotPoint = anchorLo + (anchorHi - anchorLo) * pivot + anchoredPosition;
    const glm::vec2 lo = pivotPoint - size * pivot;
    return {lo.x, lo.y, size.x, size.y};
}

glm::vec2 RectTransform::RectSize() const {
    return ComputeUiNode(*gameObject()).local.size();
}

ScreenRect RectTransform::ScreenRectPixels() const {
    return ComputeUiNode(*gameObject()).ScreenRectPixels();
}

void RectTransform::SetFill() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    anchoredPosition = glm::vec2(0.0f);
    sizeDelta = glm::vec2(0.0f);
}

UiNode UiNode::Child(const GameObject& child) const {
    const RectTransform* rt = child.GetComponent<RectTransform>();
    UiNode node;
    node.canvas = canvas;
    const Transform* parent = child.transform().parent();
    const LayoutGroup* group = parent ? parent->gameObject()->GetComponent<LayoutGroup>() : nullptr;
    // An enabled group overrides the child's anchors; a disabled one leaves the child to its own
    // RectTransform.
    if (group && group->enabled())
        node.local = group->ChildRect(local, child);
    else
        node.local = rt ? rt->LayoutIn(local) : local;
    const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
    const glm::vec2 pivotPoint = node.local.min() + node.local.size() * pivot;
    const glm::vec3 s3 = child.transform().localScale();
    const glm::vec2 s(s3.x, s3.y);
    // Own scale about the pivot, then the parent's mapping to the screen.
    node.scale = scale * s;
    // Scaling about the pivot means pivot + (p - pivot) * s, and the part without p goes into the
    // offset. With pivot 100, s 2, scale 1 and offset 0, the new offset is -100, so 100 stays at
    // 100 and 150 lands at 200.
    node.offset = pivotPoint * (glm::vec2(1.0f) - s) * scale + offset;
    return node;
}

UiNode RootNode(const Canvas& canvas) {
    UiNode node;
    node.canvas = const_cast<Canvas*>(&canvas);
    const float factor = canvas.scaleFactor();
    const glm::vec2 size = canvas.size();
    node.local = {0.0f, 0.0f, size.x, size.y};
    node.scale = glm::vec2(factor);
    return node;
}

namespace {
const Canvas* EnabledCanvas(const GameObject& object) {
    const Canvas* canvas = object.GetComponent<Canvas>();
    return canvas && canvas->enabled() ? canvas : nullptr;
}
} // namespace

UiNode ComputeUiNode(const GameObject& object) {
    std::vector<const GameObject*> chain; // object up to the root
    for (const Transform* t = &object.transform(); t; t = t->parent()) chain.push_back(t->gameObject());
    // The topmost canvas on the chain is the root canvas.
    size_t rootIndex = chain.size();
    // Scans from the root end, so a nested canvas never restarts the layout.
    for (size_t i = chain.size(); i-- > 0;)
        if (EnabledCanvas(*chain[i])) {
            rootIndex = i;
            break;
        }
    UiNode node;
    size_t next;
    if (rootIndex < chain.size()) {
        node = RootNode(*EnabledCanvas(*chain[rootIndex]));
        // RootNode already describes the canvas object, so the descent starts one level below it.
        next = rootIndex;
    } else {
        const glm::vec2 screen = UiScreenSize();
        node.local = {0.0f, 0.0f, screen.x, screen.y};
        // With no canvas, the topmost object still has to be laid out, against the screen.
        next = chain.size();
    }
    while (next-- > 0) node = node.Child(*chain[next]);
    return node;
}

} // namespace engine
