#include "UiFixture.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

// Records what reaches an object: press-down, up and click, with the widget's interactable flag at the time.
class Recorder : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    std::vector<std::string>* log = nullptr;
    std::string name;
    void OnPointerDown(const PointerEventData&) override {
        const Selectable* s = gameObject()->GetComponent<Selectable>();
        log->push_back(name + ":down" + (s && !s->interactable ? "(not interactable)" : ""));
    }
    void OnPointerUp(const PointerEventData&) override { log->push_back(name + ":up"); }
};

// Reads, during Update, what the UI made of this frame's touch.
class UpdateProbe : public Component {
public:
    const Button* button = nullptr;
    std::vector<int> pressedFrames;
    std::vector<int> touchCounts;
    void Update() override {
        if (button->isPressed()) pressedFrames.push_back(static_cast<int>(Time::frameCount()));
        touchCounts.push_back(Input::touchCount());
    }
};

class EventTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas();
    }
    Button* MakeButton(const char* name, glm::vec2 position, glm::vec2 size, GameObject* parent = nullptr) {
        auto* button = MakeSelectable<Button>(name, parent ? parent : canvas->gameObject(), position, size);
        button->onClick.AddListener([this, n = std::string(name)] { log.push_back(n + ":click"); });
        auto* recorder = button->gameObject()->AddComponent<Recorder>();
        recorder->log = &log;
        recorder->name = name;
        return button;
    }
    Canvas* canvas = nullptr;
    std::vector<std::string> log;
};

TEST_F(EventTest, TheTopmostWidgetTakesThePress) {
    MakeButton("under", {100, 100}, {200, 200});
    Button* over = MakeButton("over", {150, 150}, {50, 50}); // a later sibling draws on top
    MakeButton("elsewhere", {600, 100}, {50, 50});
    Tap({170, 170});
    EXPECT_EQ(log, (std::vector<std::string>{"over:down", "over:up", "over:click"}));

    log.clear();
    Tap({110, 110}); // only under the big one
    EXPECT_EQ(log, (std::vector<std::string>{"under:down", "under:up", "under:click"}));

    // A later canvas with a higher sorting order is above the first whatever the hierarchy.
    log.clear();
    Canvas* popup = MakeCanvas("Popup");
    popup->sortingOrder = 5;
    MakeButton("popup", {160, 160}, {20, 20}, popup->gameObject());
    canvas->sortingOrder = 10;
    Tap({170, 170});
    EXPECT_EQ(log, (std::vector<std::string>{"over:down", "over:up", "over:click"}));
    EXPECT_EQ(EventSystem::Raycast({170, 170}), over->targetGraphic.get());

    std::vector<Graphic*> hits;
    EventSystem::RaycastAll({170, 170}, hits);
    ASSERT_EQ(hits.size(), 3u); // over, under (canvas 10), then the popup (canvas 5)
    EXPECT_EQ(hits[2]->gameObject()->name, "popup");
}

TEST_F(EventTest, ANonInteractableButtonGetsPressDownButNoClick) {
    Button* button = MakeButton("btn", {100, 100}, {100, 50});
    button->interactable = false;
    Tap(Centre(button));
    EXPECT_EQ(log, (std::vector<std::string>{"btn:down(not interactable)", "btn:up"}));
    EXPECT_FALSE(button->isPressed());

    log.clear();
    button->interactable = true;
    Tap(Centre(button));
    EXPECT_EQ(log, (std::vector<std::string>{"btn:down", "btn:up", "btn:click"}));
}

TEST_F(EventTest, AClickIsAPressAndReleaseOnTheSameWidget) {
    Button* a = MakeButton("a", {100, 100}, {100, 100});
    Button* b = MakeButton("b", {300, 100}, {100, 100});
    Press(Centre(a));
    Input::InjectTouch(0, TouchPhase::Moved, Centre(b));
    Step();
    Release(Centre(b));
    EXPECT_EQ(log, (std::vector<std::string>{"a:down", "a:up"})); // released elsewhere: no click anywhere

    log.clear();
    Press(Centre(a));
    Input::InjectTouch(0, TouchPhase::Moved, {900, 600});
    Step();
    Release(Centre(a) + glm::vec2(30, 0)); // back on the widget, away from where it went down
    EXPECT_EQ(log, (std::vector<std::string>{"a:down", "a:up", "a:click"}));

    // Two fingers press two buttons at once; each click belongs to its own finger.
    log.clear();
    Input::InjectTouch(0, TouchPhase::Began, Centre(a));
    Input::InjectTouch(1, TouchPhase::Began, Centre(b));
    Step();
    Release(Centre(b), 1);
    Release(Centre(a), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"a:down", "b:down", "b:up", "b:click", "a:up", "a:click"}));
}

TEST_F(EventTest, PressesReachTheNearestHandlerUpTheHierarchy) {
    Button* button = MakeButton("btn", {100, 100}, {200, 100});
    // A label and an icon inside the button: the label takes no raycasts, the icon hands them up.
    auto* label = MakeRect("Label", button->gameObject(), {0, 0}, {200, 100})->AddComponent<Text>();
    label->text = "Play";
    MakeImage("Icon", button->gameObject(), {10, 10}, {40, 40});
    Tap({120, 120}); // on the icon
    Tap({250, 150}); // on the label
    EXPECT_EQ(log, (std::vector<std::string>{"btn:down", "btn:up", "btn:click", "btn:down", "btn:up",
                                             "btn:click"}));

    // A disabled handler component is passed over, and inactive widgets take nothing.
    log.clear();
    button->gameObject()->GetComponent<Recorder>()->SetEnabled(false);
    Tap({250, 150});
    EXPECT_EQ(log, (std::vector<std::string>{"btn:click"}));
    log.clear();
    button->gameObject()->SetActive(false);
    Tap({250, 150});
    EXPECT_TRUE(log.empty());
}

TEST_F(EventTest, PressDownComponentCallbacksRunInRegistrationOrder) {
    Image* image = MakeImage("Area", canvas->gameObject(), {0, 0}, {100, 100});
    auto* handler = image->gameObject()->AddComponent<PointerDownHandler>();
    handler->onPointerDown.AddListener([this] { log.push_back("first"); });
    handler->onPointerDown.AddListener([this] { log.push_back("second"); });
    Tap({50, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

TEST_F(EventTest, TheUiSeesThisFramesTouchBeforeUpdateAndWorldGesturesStillSeeIt) {
    Button* button = MakeButton("btn", {100, 100}, {100, 100});
    auto* probe = GameObject::Create("Probe")->AddComponent<UpdateProbe>();
    probe->button = button;
    Step();
    const int pressFrame = static_cast<int>(Time::frameCount()) + 1;
    Press(Centre(button));
    Step();
    Release(Centre(button));
    EXPECT_EQ(probe->pressedFrames, (std::vector<int>{pressFrame, pressFrame + 1}));
    // The touch over the button is still a touch for everything else.
    EXPECT_EQ(probe->touchCounts, (std::vector<int>{0, 1, 1, 1}));
    EXPECT_EQ(log.back(), "btn:click");
}

TEST_F(EventTest, IsPointerOverUiAsksAboutOneFingerOrTheMouse) {
    MakeButton("btn", {100, 100}, {100, 100});
    Image* decor = MakeImage("Decor", canvas->gameObject(), {500, 100}, {100, 100});
    decor->raycastTarget = false;
    Input::InjectTouch(0, TouchPhase::Began, {150, 150});
    Input::InjectTouch(1, TouchPhase::Began, {550, 150});
    Input::InjectTouch(2, TouchPhase::Began, {900, 600});
    Step();
    EXPECT_TRUE(EventSystem::IsPointerOverUI(0));
    EXPECT_FALSE(EventSystem::IsPointerOverUI(1)); // not a raycast target
    EXPECT_FALSE(EventSystem::IsPointerOverUI(2));
    EXPECT_FALSE(EventSystem::IsPointerOverUI(7));  // no such finger
    EXPECT_FALSE(EventSystem::IsPointerOverUI(-1)); // the mouse rests at the corner
}

TEST_F(EventTest, WidgetsFollowTheCanvasScaleWhenHit) {
    Button* button = MakeButton("btn", {100, 100}, {100, 100}); // canvas units
    SetScreen(2560, 1440); // scale factor 2: the button covers 200..400 pixels
    Step();
    Tap({390, 390});
    EXPECT_EQ(log.back(), "btn:click");
    log.clear();
    Tap({150, 150});
    EXPECT_TRUE(log.empty());
    (void)button;
}

TEST_F(EventTest, DestroyingTheWidgetDuringItsClickIsSafe) {
    Button* button = MakeButton("btn", {100, 100}, {100, 100});
    button->onClick.AddListener([button] { GameObject::Destroy(button->gameObject()); });
    Tap(Centre(button));
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"btn:down", "btn:up", "btn:click"}));
    EXPECT_EQ(EventSystem::Raycast({150, 150}), nullptr);
}

} // namespace
