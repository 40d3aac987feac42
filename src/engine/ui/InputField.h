#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Signal.h"
#include "engine/ui/Text.h"

namespace vornith::engine::ui {

// A one-line text entry. A press on it gives it focus (the event system selects it); while focused it
// takes the frame's typed text, Backspace and Enter, with the caret at the end. Enter submits and ends
// the edit; a press elsewhere ends the edit without submitting. What the player typed is shown
// literally: tags in it are not interpreted. While an entry is wider than its box it is aligned to the
// right, so the end being typed (and the caret) stays in view.
class InputField : public Selectable, public ISelectHandler, public ITextInputHandler {
public:
    InputField() { pressedScale = 1; }

    Handle<Text> textComponent;
    // Shown while the text is empty.
    Handle<Graphic> placeholder;
    // Longest text in characters (code points); 0 means no limit.
    int characterLimit = 0;
    float caretBlinkPeriod = 1.0f;

    Signal<const std::string&> onValueChanged;
    Signal<const std::string&> onSubmit;
    Signal<const std::string&> onEndEdit;

    const std::string& text() const { return m_strText; }
    // Cut to the character limit; notifies onValueChanged when the text changes.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    bool isFocused() const { return m_bFocused; }
    // Gives it focus through the event system, as a press would.
    void ActivateInputField();
    // Ends the edit (onEndEdit) and gives up focus.
    void DeactivateInputField();

    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(const PointerState& input) override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Refresh();
    void EndEdit(bool submitted);
    void KeepEndInView(Text& shown);

    std::string m_strText;
    bool m_bFocused = false;
    float m_fFocusTime = 0;
    Handle<Text> m_kAlignedText;
    TextAnchor m_eOwnAlignment = TextAnchor::MiddleLeft;
};

// Number of UTF-8 code points in text.
size_t CountCodePoints(std::string_view text);

}  // namespace vornith::engine::ui
