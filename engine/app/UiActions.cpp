/*
 * Adds the script actions that drive widgets: click, type and choose. Type and choose share
 * FindWidget, which resolves the line's "path" to an active object, then to an interactable
 * component, and fills `error` at the first step that fails. Click works at a lower level: it asks
 * for no particular component and only injects touches at the object's screen centre, with the
 * release left to the next frame. RegisterUiScriptActions has to run before a script using these
 * names is loaded, since loading rejects unknown actions.
 */
#include "engine/app/UiActions.h"

#include <limits>

#include "engine/app/Script.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/log/Debug.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// Returns null with `error` set when the path is missing, matches nothing or leads to an inactive
// object. An inactive target is a failure here, unlike in click.
GameObject* FindActive(const Json& line, std::string& error) {
    auto path = line.find("path");
    if (path == line.end() || !path->is_string()) {
        error = "needs \"path\" (the widget's object path, e.g. \"Canvas/Panel/btnPlay\")";
        return nullptr;
    }
    const std::string p = path->get<std::string>();
    GameObject* object = World::Get().FindByPath(p);
    if (!object) {
        error = "no object at \"" + p + "\"";
        return nullptr;
    }
    if (!object->activeInHierarchy()) {
        error = "\"" + p + "\" is not active";
        return nullptr;
    }
    return object;
}

// "text" in quotes (appended: g++ 12 warns falsely, -Wrestrict, on "\"" + a temporary string).
std::string Quoted(const std::string& text) {
    std::string quoted(1, '"');
    quoted += text;
    quoted += '"';
    return quoted;
}

// T is the component to look for and `typeName` only its name in messages, so each call has to
// keep the two in step by hand.
template <class T>
T* FindWidget(const Json& line, const char* typeName, std::string& error) {
    GameObject* object = FindActive(line, error);
    if (!object) return nullptr;
    T* widget = object->GetComponent<T>();
    if (!widget) {
        error = Quoted(object->Path()) + " has no " + typeName;
        return nullptr;
    }
    if (!widget->IsInteractable()) {
        error = "the " + std::string(typeName) + " " + Quoted(object->Path()) + " is not interactable";
        return nullptr;
    }
    return widget;
}
} // namespace

void RegisterUiScriptActions() {
    // Like a finger: whatever is on top at the centre takes the press, as it would on the device.
    // A hidden widget cannot be pressed: the click does nothing (logged), as a finger finds nothing there.
    Script::RegisterAction("click", [](const Json& line, std::string& error) {
        auto path = line.find("path");
        if (path == line.end() || !path->is_string()) {
            error = "needs \"path\" (the widget's object path, e.g. \"Canvas/Panel/btnPlay\")";
            return false;
        }
        const std::string p = path->get<std::string>();
        GameObject* object = World::Get().FindByPath(p);
        if (!object) {
            error = "no object at \"" + p + "\"";
            return false;
        }
        // Checked before "finger", so a hidden target succeeds whatever that field holds.
        if (!object->activeInHierarchy()) {
            std::string message = "click: \"";
            message += p;
            message += "\" is hidden; nothing is pressed";
            Debug::Log(message);
            return true;
        }
        // Stays 0 when the line has no "finger".
        int finger = 0;
        if (!ReadScriptInt(line, "finger", finger, error, 0, std::numeric_limits<int>::max())) return false;
        const glm::vec2 centre = ComputeUiNode(*object).ScreenRectPixels().center();
        Input::InjectTouch(finger, TouchPhase::Began, centre);
        // Finger and position are captured by value: by the next frame the widget may have moved
        // or be gone, and the release has to end the same touch where it began.
        RunNextFrame([finger, centre] { Input::InjectTouch(finger, TouchPhase::Ended, centre); });
        return true;
    });
    Script::RegisterAction("type", [](const Json& line, std::string& error) {
        auto text = line.find("text");
        if (text == line.end() || !text->is_string()) {
            error = "needs \"text\" (a string)";
            return false;
        }
        auto* field = FindWidget<InputField>(line, "InputField", error);
        if (!field) return false;
        bool append = false;
        // Read before the field is touched, so a bad "append" leaves its text as it was.
        if (auto a = line.find("append"); a != line.end()) {
            if (!a->is_boolean()) {
                error = "\"append\" must be true or false";
                return false;
            }
            append = a->get<bool>();
        }
        field->ActivateInputField();
        if (!append) field->SetText("");
        TextInput typed;
        typed.text = text->get<std::string>();
        field->ProcessTextInput(typed);
        field->DeactivateInputField();
        return true;
    });
    Script::RegisterAction("choose", [](const Json& line, std::string& error) {
        // ReadScriptInt accepts an absent field, which would leave `i` at 0 and silently pick the
        // first option.
        if (!line.contains("index")) {
            error = "needs an integer \"index\"";
            return false;
        }
        int i = 0;
        if (!ReadScriptInt(line, "index", i, error, 0, std::numeric_limits<int>::max())) return false;
        auto* dropdown = FindWidget<Dropdown>(line, "Dropdown", error);
        if (!dropdown) return false;
        // The minimum of 0 above keeps this cast from wrapping. With 3 options, 2 passes and 3
        // fails.
        if (static_cast<size_t>(i) >= dropdown->options.size()) {
            error = "index " + std::to_string(i) + " is out of range: \"" + dropdown->gameObject()->Path() +
                    "\" has " + std::to_string(dropdown->options.size()) + " options";
            return false;
        }
        dropdown->Hide();
        dropdown->SetValue(i);
        return true;
    });
}

} // namespace engine
