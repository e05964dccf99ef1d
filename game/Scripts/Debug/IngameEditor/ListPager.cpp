/*
 * Start, Update and both buttons all go through ShowPage, which clamps the page, switches children
 * on or off and refreshes the label and buttons.
 */
#include "Scripts/Debug/IngameEditor/ListPager.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void ListPager::Start() {
    engine::Ref<ListPager> self(this);
    if (btnPrevious)
        btnPrevious->onClick.AddListener([self] {
            if (self) self->ShowPage(self->page - 1);
        });
    if (btnNext)
        btnNext->onClick.AddListener([self] {
            if (self) self->ShowPage(self->page + 1);
        });
    ShowPage(page);
}

// Reapplied every frame, so added or removed children are paged without any notification.
void ListPager::Update() {
    ShowPage(page);
}

int ListPager::PageCount() const {
    const int children = static_cast<int>(transform()->childCount());
    const int size = std::max(pageSize, 1);
    // Rounds up: 13 children at 6 a page give (13 + 5) / 6 = 3. No children still count as one
    // page.
    return std::max((children + size - 1) / size, 1);
}

void ListPager::ShowPage(int index) {
    const int pages = PageCount();
    const int size = std::max(pageSize, 1);
    // Pulls the page back when children have gone and the old page no longer exists.
    page = std::clamp(index, 0, pages - 1);
    const int children = static_cast<int>(transform()->childCount());
    for (int i = 0; i < children; ++i) {
        engine::GameObject* child = transform()->GetChild(i)->gameObject();
        const bool shown = i / size == page;
        // Touches only children whose state differs, as this runs every frame.
        if (child->activeSelf() != shown) child->SetActive(shown);
    }
    if (glyrPage) glyrPage->text = std::to_string(page + 1) + " / " + std::to_string(pages);
    if (btnPrevious) btnPrevious->interactable = page > 0;
    if (btnNext) btnNext->interactable = page < pages - 1;
}
