#pragma once

#include "AgeKnobLAF.h"
#include "BrightnessKnobLAF.h"
#include "ButtonReactiveUIElement.h"
#include "FeedbackKnobLAF.h"
#include "GainKnobLAF.h"
#include "MixSliderLook.h"
#include "NotificationSettings.h"
#include "ProductArt.h"
#include "PanelGrid.h"
#include "ResizeSettling.h"
#include "SpreadKnobLAF.h"
#include "SwitchLooks.h"
#include "TapeDeckElement.h"
#include "TapeSpeedLightWay.h"
#include "TapeSpeedSelector.h"

#include "visualiser/Oscilloscope.h"
#include "visualiser/OscilloscopeDisplay.h"
#include "widgets/MouseReactiveUiNames.h"
#include "widgets/PluginLogo.h"
#include "widgets/ThreadSafeButton.h"
#include "widgets/ThreadSafeSlider.h"
#include "widgets/UnitLabel.h"
#include "widgets/ZibLogo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace DrellowUI
{

// The product's whole visible interface: it takes over the generic editor's sliders and toggles
// (which the generic editor keeps owning, and which outlive the panel), styles them and places
// them on the design grid over the background art, with the value labels, hover names,
// indicators and logos.
//
// Control indices are the generic editor's, in DSP parameter order:
//   sliders 0 feedback, 1 mix, 2 spread, 3 tape1age, 4 tape1gain, 5 tape1shine, 6 tape2age,
//           7 tape2gain, 8 tape2shine, 9 timems, 10 timenotes;
//   toggles 0 freeze, 1 tape1reverse, 2 tape1 (power), 3 tape2reverse, 4 tape2 (power), 5 timemode;
//   lists   0 tape1speed, 1 tape2speed (never shown by the panel).
//
// Everything it registers on the controls (click handlers, hover and press callbacks, button
// listeners) ends with it, so a control used after the panel is gone never reaches it.
// Message thread only.
class UI final : public juce::Component
{
public:
    enum SliderIndex { feedbackSlider, mixSlider, spreadSlider, tape1AgeSlider, tape1GainSlider, tape1ShineSlider,
                       tape2AgeSlider, tape2GainSlider, tape2ShineSlider, timeMsSlider, timeNotesSlider,
                       numSliders };
    enum ToggleIndex { freezeToggle, tape1ReverseToggle, tape1PowerToggle, tape2ReverseToggle, tape2PowerToggle,
                       timeModeToggle, numToggles };
    enum ListIndex { tape1SpeedList, tape2SpeedList, numLists };

    UI (ZibAudio::Oscilloscope::Processor& oscilloscope,
        juce::OwnedArray<ZibAudio::ThreadSafeSlider>& sliders,
        juce::OwnedArray<ZibAudio::ThreadSafeButton>& toggles,
        juce::OwnedArray<juce::ComboBox>& lists);
    ~UI() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Puts one tape (side 0 or 1) into its on or off state: its widgets, its controls but the
    // Gain label, and the alpha of its two visualiser lanes. Any other side only repaints.
    void setTapeEnabled (int side, bool enabled);

    // Shows the time knob and label of the TimeMode toggle's state (notes when on, ms when off).
    void updateTimeModeVisibility();

    // Whether the last paint drew the art at full quality for the panel's size: false while
    // the size is changing (art made for an earlier size is drawn scaled) and until the first
    // paint after it has settled.
    bool isArtSharp() const noexcept { return ! settling.isResizing() && backgroundSharp; }

    // The background's fitted placement in a panel of this size, for an image of this size.
    static juce::AffineTransform backgroundTransform (int panelWidth, int panelHeight, int imageWidth, int imageHeight);

    // The size in screen pixels of the background drawn in a panel of this size at this pixel scale.
    static juce::Point<int> backgroundPixelSize (int panelWidth, int panelHeight, int imageWidth, int imageHeight, float pixelScale);

    // Whether a panel of this size has room for its parts: the display, its largest part but the
    // decks, has pixels. A smaller panel (a host's window shrunk to a pixel for a moment, a side
    // of 0) paints its fill alone and makes no image.
    static bool hasRoomForItsParts (int panelWidth, int panelHeight) noexcept;

    juce::OwnedArray<ZibAudio::ThreadSafeSlider>& sliders;
    juce::OwnedArray<ZibAudio::ThreadSafeButton>& toggles;
    juce::OwnedArray<juce::ComboBox>& lists;

    ZibAudio::Oscilloscope::Processor& oscilloscope;

    TapeDeckElement tapeDecks[2] { TapeDeckElement::left, TapeDeckElement::right };
    TapeSpeedSelector speedSelectors[2] { { TapeDeckElement::left, *lists[tape1SpeedList] },
                                          { TapeDeckElement::right, *lists[tape2SpeedList] } };
    TapeSpeedLightWay speedLightWays[2] { { *lists[tape1SpeedList], *toggles[tape1ReverseToggle] },
                                          { *lists[tape2SpeedList], *toggles[tape2ReverseToggle] } };

    DrawableButtonLAF tape1PowerLook = makeSwitchLook (SwitchLook::tape1Power);
    DrawableButtonLAF tape2PowerLook = makeSwitchLook (SwitchLook::tape2Power);
    DrawableButtonLAF freezeLook = makeSwitchLook (SwitchLook::freeze);
    DrawableButtonLAF timeModeLook = makeSwitchLook (SwitchLook::timeMode);
    DrawableButtonLAF tape1ReverseLook = makeSwitchLook (SwitchLook::tape1Reverse);
    DrawableButtonLAF tape2ReverseLook = makeSwitchLook (SwitchLook::tape2Reverse);

    AgeKnobLAF ageLook;
    BrightnessKnobLAF shineLook;
    FeedbackKnobLAF feedbackLook;
    HorizontalSliderLAF mixLook = makeMixSliderLook();
    SpreadKnobLAF spreadLook;
    GainKnobLAF tape1GainLook { TapeDeckElement::left };
    GainKnobLAF tape2GainLook { TapeDeckElement::right };

    ZibAudio::MouseReactiveUiNames hoverNames;
    ZibAudio::Oscilloscope::Display display { oscilloscope };

    std::unique_ptr<ZibAudio::UnitLabel> tape1AgeLabel, tape1ShineLabel, tape1GainLabel,
                                         tape2AgeLabel, tape2ShineLabel, tape2GainLabel,
                                         feedbackLabel, timeMsLabel, timeNotesLabel, spreadLabel, mixLabel;

    ButtonReactiveUIElement freezeIndicator;
    ButtonReactiveUIElement timeModeIndicator;

    ZibLogo makerLogo { ArtSource::embedded().makerLogoFrames() };
    PluginLogo productLogo;

    juce::Image background;

    // Characters a value label accepts when typed: its maximum length and its alphabet.
    struct Typing
    {
        int maxLength;
        const char* allowed;
    };
    static constexpr Typing percentTyping { 3, "1234567890" };
    static constexpr Typing gainTyping { 5, ".-1234567890" };
    static constexpr Typing timeMsTyping { 4, "1234567890" };        // up to 4000 ms
    static constexpr Typing timeNotesTyping { 5, "123468/TDtd" };    // "1/16T", "1/32D"

private:
    enum class Plates { standard, wide };

    void makeValueLabels();
    void makeValueLabel (std::unique_ptr<ZibAudio::UnitLabel>& slot, ZibAudio::ThreadSafeSlider& slider,
                         const juce::String& unit, Typing typing, const ZibAudio::UnitLabel::UnitFont& valueFont,
                         const ZibAudio::UnitLabel::UnitFont& unitFont, Plates plates);
    void wireSwitches();
    void styleKnobs();
    void registerHoverNames();
    void configureDisplay();
    void placeLogos();
    void setLaneAlpha (int lane, juce::uint8 alpha);
    void bufferDrawnArt (bool shouldBuffer);
    // The components whose drawings are kept (bufferDrawnArt).
    void forEachBufferedComponent (const std::function<void (juce::Component&)>& f);

    // Lane i of the visualiser, or nullptr when there is none.
    ZibAudio::Oscilloscope::Channel* lane (int index) const;

    // The background scaled for the last paint's size and pixel scale, so a repaint only copies it.
    juce::Image scaledBackground;
    float scaledBackgroundScale = 0.0f;
    // The panel's fill and the art enlarged, at the panel's size in screen pixels, when the art
    // is smaller than the screen's pixels, and the store it is drawn in.
    juce::Image enlargedBackground, enlargedStore;
    // While the size changes: the background last drawn sharp scaled by the nearest pixel, and
    // its store.
    juce::Image quickBackground, quickBackgroundStore;
    // The store the display's last frame is scaled in while the size changes.
    juce::Image displayQuickStore;
    void prepareDisplayStore (float pixelScale);
    bool backgroundSharp = false;
    // The last background drawn sharp: its size in screen pixels, the pixel scale, and whether
    // it was the reduction (else the art drawn enlarged).
    juce::Point<int> sharpSize;
    float sharpScale = 0.0f;
    bool sharpFromReduction = false;
    void backgroundDrawnSharp (juce::Point<int> size, float pixelScale, bool fromReduction);

    // While the size changes, the kept drawings of the background, decks, strips and knobs
    // are drawn scaled; once it has settled, they are made sharp for the new size.
    ResizeSettling settling { [this] { sizeSettled(); } };
    juce::Rectangle<int> laidOutSize;
    void sizeSettled();

    // Fills the panel around the background image drawn with its top left at `origin` (in
    // screen pixels).
    void fillAround (juce::Graphics& g, const juce::Image& drawn, juce::Point<float> origin, float pixelScale) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UI)
};

} // namespace DrellowUI
