/*
 * Keeps the entry as UTF-8 text, edits it by whole code points and mirrors it into a label. Typed
 * input runs from OnTextInput through SetText and SetTextWithoutNotify to Refresh, which updates
 * the label, its alignment and the placeholder. OnSelect opens an edit, and m_bFocused gates input
 * until EndEdit closes it with signals or OnDisable closes it silently.
 */
#include "engine/ui/InputField.h"

#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace vornith::engine::ui {

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx. In C3 A9, one code point, C3 masks to C0 and
// starts it, while A9 masks to 80 and continues it.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Length in bytes of the first `limit` code points of text.
size_t PrefixBytes(std::string_view text, size_t limit) {
    size_t points = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsContinuation(text[i])) continue;
        // Returns only at the start of the next code point, so a cut never splits one. For the
        // bytes 61 C3 A9 62 and limit 2 the result is 3, which keeps both bytes of the second
        // character.
        if (points == limit) return i;
        ++points;
    }
    return text.size();
}

void PopCodePoint(std::string& text) {
    while (!text.empty() && IsContinuation(text.back())) text.pop_back();
    if (!text.empty()) text.pop_back();
}

}  // namespace

size_t CountCodePoints(std::string_view text) {
    size_t points = 0;
    for (char c : text) points += IsContinuation(c) ? 0 : 1;
    return points;
}

void InputField::SetText(std::string text) {
    // The comparison is with the text after the cut: with a limit of 3, setting "abcd" over "abc"
    // leaves "abc" and raises no signal.
    const std::string before = m_strText;
    SetTextWithoutNotify(std::move(text));
    if (m_strText != before) onValueChanged.Invoke(m_strText);
}

void InputField::SetTextWithoutNotify(std::string text) {
    if (characterLimit > 0) text.resize(PrefixBytes(text, static_cast<size_t>(characterLimit)));
    m_strText = std::move(text);
    Refresh();
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled()) return;
    world().GetService<EventSystem>().SetSelectedGameObject(&gameObject());
}

void InputField::DeactivateInputField() {
    if (!m_bFocused) return;
    EndEdit(false);
    EventSystem& events = world().GetService<EventSystem>();
    // EndEdit has already cleared m_bFocused, so an OnDeselect caused by this call does not end
    // the edit again. The check leaves alone a selection that an onEndEdit listener moved
    // elsewhere.
    if (events.currentSelectedGameObject() == &gameObject()) events.SetSelectedGameObject(nullptr);
}

void InputField::OnSelect() {
    // A field that is not interactable can be selected without ever opening an edit.
    if (!IsInteractable()) return;
    m_bFocused = true;
    m_fFocusTime = world().time().unscaledTime;
    Refresh();
}

void InputField::OnDeselect() {
    if (m_bFocused) EndEdit(false);
}

void InputField::OnTextInput(const PointerState& input) {
    if (!m_bFocused || !IsInteractable()) return;
    std::string edited = m_strText;
    size_t points = CountCodePoints(edited);
    for (size_t i = 0; i < input.typedText.size();) {
        size_t end = i + 1;
        while (end < input.typedText.size() && IsContinuation(input.typedText[end])) ++end;
        const unsigned char lead = static_cast<unsigned char>(input.typedText[i]);
        const bool control = lead < 0x20 || lead == 0x7f;
        // Characters past the limit are dropped one by one, and control characters do not use up
        // the limit.
        if (!control && (characterLimit <= 0 || points < static_cast<size_t>(characterLimit))) {
            edited.append(input.typedText, i, end - i);
            ++points;
        }
        i = end;
    }
    // Backspace applies after the frame's typed text: typing "ab" with Backspace onto "x" gives
    // "xa".
    if (input.backspace) PopCodePoint(edited);
    // The caret shows steadily while typing.
    m_fFocusTime = world().time().unscaledTime;
    SetText(std::move(edited));
    if (input.enter) {
        EndEdit(true);
        EventSystem& events = world().GetService<EventSystem>();
        if (events.currentSelectedGameObject() == &gameObject()) events.SetSelectedGameObject(nullptr);
    }
}

// Focus is dropped before the signals, so listeners see isFocused() as false. On Enter, onSubmit
// comes before onEndEdit.
void InputField::EndEdit(bool submitted) {
    m_bFocused = false;
    Refresh();
    if (submitted) onSubmit.Invoke(m_strText);
    onEndEdit.Invoke(m_strText);
}

void InputField::Start() { Refresh(); }

void InputField::Update() {
    Text* shown = textComponent.Get();
    if (!shown) return;
    const float elapsed = world().time().unscaledTime - m_fFocusTime;
    // A period of zero or less falls back to 1, as fmod by zero gives NaN. With period 1 the caret
    // shows at 0.3 s and is hidden at 0.7 s.
    const float period = caretBlinkPeriod > 0 ? caretBlinkPeriod : 1.0f;
    shown->showCaret = m_bFocused && std::fmod(elapsed, period) < period * 0.5f;
}

void InputField::KeepEndInView(Text& shown) {
    // The label's own alignment is read once per label. Reading it on each call would pick up the
    // right alignment written below, and a short entry could not return to its place.
    if (m_kAlignedText.Get() != &shown) {
        m_kAlignedText = &shown;
        m_eOwnAlignment = shown.alignment;
    }
    const float width = MeasureText(shown.runs(), 0, shown.lineSpacing).x;
    const bool overflows = width > RectTransform::Require(shown.gameObject()).rect().width;
    // Same row of the alignment grid, right column.
    const int row = static_cast<int>(m_eOwnAlignment) / 3;
    shown.alignment = overflows ? static_cast<TextAnchor>(row * 3 + 2) : m_eOwnAlignment;
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // A screen closing under the field drops the edit without reporting it.
    m_bFocused = false;
    Refresh();
}

void InputField::Refresh() {
    if (Text* shown = textComponent.Get()) {
        // Rich text goes off before the text is set, and the alignment comes last because it
        // measures the runs of the new text.
        shown->SetRichText(false);
        shown->SetText(m_strText);
        shown->showCaret = m_bFocused;
        KeepEndInView(*shown);
    }
    if (Graphic* hint = placeholder.Get()) hint->SetEnabled(m_strText.empty());
}

}  // namespace vornith::engine::ui
