/*
 * Finds where a layout group puts one child by walking the siblings in order and moving a cursor
 * past each one until the wanted child turns up.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ScreenRect LayoutGroup::ChildRect(const ScreenRect& parent, const GameObject& child) const {
    const float left = parent.x + padding.x;
    // Y grows upwards, so rows are measured down from yMax. With top at 90, heights of 20 and
    // spacing 5, the first two rows get y 70 and 45.
    const float top = parent.yMax() - padding.z;
    const float innerWidth = parent.width - padding.x - padding.y;
    const float innerHeight = parent.height - padding.z - padding.w;
    float cursor = 0.0f;
    for (const Transform* t : gameObject()->transform().children()) {
        const GameObject& sibling = *t->gameObject();
        // Skipped siblings take up neither size nor spacing; asking for a skipped child falls
        // through to the parent's rectangle.
        if (!sibling.activeSelf() || sibling.destroyed()) continue;
        const RectTransform* rt = sibling.GetComponent<RectTransform>();
        const glm::vec2 size = rt ? rt->sizeDelta : glm::vec2(0.0f);
        ScreenRect rect;
        if (direction == LayoutDirection::Vertical) {
            const float height = size.y;
            rect = {left, top - cursor - height, controlChildSize ? innerWidth : size.x, height};
            cursor += height + spacing;
        } else {
            const float width = size.x;
            const float height = controlChildSize ? innerHeight : size.y;
            rect = {left + cursor, top - height, width, height};
            cursor += width + spacing;
        }
        if (&sibling == &child) return rect;
    }
    return parent;
}

} // namespace engine
