#pragma once
// Layout checks of a shown screen: every shown label fits its rectangle, stays on screen and overlaps no
// other label; text is at least 20 reference pixels; touch targets are at least 88 reference pixels tall.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace gametest {

inline bool LabelsOverlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    const float slack = 1.0f;
    return a.x + slack < b.xMax() && b.x + slack < a.xMax() && a.y + slack < b.yMax() &&
           b.y + slack < a.yMax();
}

// `scale` is the canvas scale factor, `screen` the screen size in pixels; at least `minLabels` must show.
inline void CheckScreenLayout(engine::GameObject& root, float scale, glm::ivec2 screen, size_t minLabels) {
    struct Label {
        std::string path;
        engine::ScreenRect box; // where the glyphs are, from the alignment and the measured size
    };
    std::vector<engine::Text*> texts;
    root.GetComponentsInChildren(texts);
    std::vector<Label> labels;
    for (engine::Text* text : texts) {
        if (text->text.empty() || !text->isActiveAndEnabled()) continue;
        const engine::ScreenRect rect = engine::ComputeUiNode(*text->gameObject()).ScreenRectPixels();
        engine::Font* font = text->ResolvedFont();
        ASSERT_NE(font, nullptr);
        const float size = text->fontSize * scale;
        const glm::vec2 measured = font->Measure(text->text, size, text->wrap ? rect.width : 0.0f);
        const std::string path = text->gameObject()->Path();
        EXPECT_LE(measured.x, rect.width + 1.0f) << path << " \"" << text->text << "\" is wider than its box";
        EXPECT_LE(measured.y, rect.height + 2.0f) << path << " is taller than its box";
        EXPECT_GE(text->fontSize, 20.0f) << path;
        const auto h = static_cast<int>(text->horizontalAlign());
        const auto v = static_cast<int>(text->verticalAlign());
        Label label{path, {}};
        label.box.width = measured.x;
        label.box.height = std::min(measured.y, rect.height);
        label.box.x = rect.x + (rect.width - measured.x) * 0.5f * static_cast<float>(h);
        label.box.y =
            rect.yMax() - label.box.height - (rect.height - label.box.height) * 0.5f * static_cast<float>(v);
        EXPECT_GE(label.box.x, -1.0f) << path;
        EXPECT_GE(label.box.y, -1.0f) << path;
        EXPECT_LE(label.box.xMax(), screen.x + 1.0f) << path;
        EXPECT_LE(label.box.yMax(), screen.y + 1.0f) << path;
        labels.push_back(label);
    }
    EXPECT_GE(labels.size(), minLabels) << "the screen shows its labels";
    for (size_t i = 0; i < labels.size(); ++i)
        for (size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(LabelsOverlap(labels[i].box, labels[j].box))
                << labels[i].path << " overlaps " << labels[j].path;
    std::vector<engine::Selectable*> targets;
    root.GetComponentsInChildren(targets);
    for (engine::Selectable* target : targets)
        EXPECT_GE(engine::ComputeUiNode(*target->gameObject()).ScreenRectPixels().height,
                  88.0f * scale - 0.5f)
            << target->gameObject()->Path();
}

} // namespace gametest
