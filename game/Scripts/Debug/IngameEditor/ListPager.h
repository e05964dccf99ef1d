#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

// Shows the children of its object a page at a time (the unit editor's list), with previous and next
// buttons and a "page / pages" label. Children added by code join the pages at once.
class ListPager : public engine::Component {
public:
    int pageSize = 6;
    int page = 0;
    engine::Ref<engine::Button> btnPrevious;
    engine::Ref<engine::Button> btnNext;
    engine::Ref<engine::Text> glyrPage;

    template <class V>
    void Reflect(V& v) {
        v("pageSize", pageSize);
        v("page", page);
        v("btnPrevious", btnPrevious);
        v("btnNext", btnNext);
        v("glyrPage", glyrPage);
    }

    void Start() override;
    void Update() override;
    int PageCount() const;
    void ShowPage(int index);
};
