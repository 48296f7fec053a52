#include "notifications/NotificationsClient.h"

#include "widgets/PluginLogo.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace ZibAudio::PluginNotifications
{

PluginLogo* findLogoInTree (juce::Component* root)
{
    if (root == nullptr)
        return nullptr;

    if (auto* logo = dynamic_cast<PluginLogo*> (root))
        return logo;

    for (int i = 0; i < root->getNumChildComponents(); ++i)
        if (auto* found = findLogoInTree (root->getChildComponent (i)))
            return found;

    return nullptr;
}

Client::Client (const Config& config)
    : manager (config),
      bubble (manager),
      panel (manager, pluginLogo)
{
    addAndMakeVisible (bubble);
    addAndMakeVisible (panel);
    panel.getCloseButton().onClick = [this] { togglePanel(); };

    setInterceptsMouseClicks (false, true);
    setAlwaysOnTop (true);

    attaching = true;
    attachStartedMs = juce::Time::getMillisecondCounter();
    addToEditor();

    setPanelAspectRatio (config.panelAspectRatio);
    setBubbleSizeRatio (config.bubbleSizeRatio);
}

Client::~Client()
{
    // Pending retries hold weak references: from here on they find nothing to call.
    masterReference.clear();
}

void Client::retry (void (Client::*step)())
{
    if (juce::Time::getMillisecondCounter() - attachStartedMs > (juce::uint32) attachTimeLimitMs)
    {
        attaching = false; // given up: the client stays invisible and takes no clicks
        return;
    }

    juce::Timer::callAfterDelay (retryDelayMs, [self = juce::WeakReference<Client> (this), step]
    {
        if (auto* client = self.get())
            (client->*step)();
    });
}

void Client::addToEditor()
{
    // The search starts at the parent and walks upward.
    auto* found = findParentComponentOfClass<juce::AudioProcessorEditor>();

    if (found == nullptr)
    {
        retry (&Client::addToEditor);
        return;
    }

    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);

    editor = found;
    found->addAndMakeVisible (this);
    findPluginLogo();
}

void Client::findPluginLogo()
{
    if (getParentComponent() == nullptr)
    {
        retry (&Client::findPluginLogo);
        return;
    }

    auto* logo = findLogoInTree (getParentComponent());

    if (logo == nullptr)
    {
        retry (&Client::findPluginLogo);
        return;
    }

    pluginLogo = logo;
    initializeSize();
}

void Client::initializeSize()
{
    auto* e = editor.get();
    auto* logo = pluginLogo.get();

    if (e == nullptr || logo == nullptr || e->getWidth() <= 0 || e->getHeight() <= 0
        || logo->getWidth() <= 0 || logo->getHeight() <= 0)
    {
        retry (&Client::initializeSize);
        return;
    }

    attaching = false;
    parentSizeChanged();
}

void Client::parentSizeChanged()
{
    auto* e = editor.get();

    if (e == nullptr)
        return;

    // The editor has laid out its children by now. When the client keeps its size (it already
    // had the editor's, or the editor was sized while the logo was still being looked for)
    // setBounds lays nothing out, yet the face may have moved inside the editor: lay out all
    // the same.
    const bool sizeKept = getWidth() == e->getWidth() && getHeight() == e->getHeight();
    setBounds (e->getLocalBounds());

    if (sizeKept)
        resized();
}

juce::Rectangle<int> Client::getFaceArea() const
{
    auto* e = editor.get();
    juce::Component* face = pluginLogo.get();

    if (e == nullptr)
        return {};

    while (face != nullptr && face->getParentComponent() != e)
        face = face->getParentComponent();

    // A logo sitting right on the editor (or no longer inside it): the editor is the face.
    if (face == nullptr || face == pluginLogo.get())
        return e->getLocalBounds();

    return face->getBounds();
}

void Client::setPanelAspectRatio (float ratio)
{
    panelAspectRatio = ratio;
    resized();
}

void Client::setBubbleSizeRatio (float ratio)
{
    bubbleSizeRatio = ratio;
    resized();
}

void Client::resized()
{
    auto* logo = pluginLogo.get();
    auto* e = editor.get();

    if (logo == nullptr || e == nullptr)
        return;

    // Laid out as in an editor of the face's size, then moved to the face's place.
    const auto face = getLocalArea (e, getFaceArea());
    const auto layout = computeLayout (getLocalArea (logo, logo->getLocalBounds()) - face.getPosition(),
                                       face.getWidth(), face.getHeight(),
                                       bubble.getArtBounds(), panelAspectRatio, bubbleSizeRatio);
    bubble.setBounds (layout.bubble + face.getPosition());
    panel.setBounds (layout.panel + face.getPosition());
}

Client::Layout Client::computeLayout (juce::Rectangle<int> logo, int editorWidth, int editorHeight,
                                      juce::Rectangle<float> bubbleArt, float panelAspect, float bubbleRatio)
{
    Layout layout;

    const auto lx = logo.getX();
    const auto lw = logo.getWidth();
    const auto logoBottom = (float) (logo.getY() + logo.getHeight());

    const auto s = (float) logo.getHeight() * bubbleRatio;
    const auto a = bubbleArt.getWidth() > 0.0f && bubbleArt.getHeight() > 0.0f
                       ? bubbleArt.getWidth() / bubbleArt.getHeight()
                       : 1.5f;

    {
        const auto bw = (int) (a * s);
        const auto bh = (int) s;
        const auto cx = lw / 2 + lx;
        const auto cy = (int) (0.55f * s + logoBottom);
        layout.bubble = { cx - bw / 2, cy - bh / 2, bw, bh };
    }

    const auto width = (float) editorWidth;
    const auto height = (float) editorHeight;

    const auto avail = height - (20.0f + logoBottom);
    auto h = juce::jmin (avail, 12.5f * s);
    const auto maxW = 0.98f * width;
    auto w = juce::jmin (maxW, panelAspect * h);

    if (w == maxW)
        h = w / panelAspect;

    // A logo too close to the editor's bottom leaves no room: the panel gets no size.
    const auto W = juce::jmax (0, (int) w);
    const auto H = juce::jmax (0, (int) h);

    const auto cx = 0.8f * width < w ? width * 0.5f : (float) (editorWidth - 10) - w * 0.5f;
    const auto cy = h * 0.5f + (logoBottom + 10.0f);

    layout.panel = { (int) cx - W / 2, (int) cy - H / 2, W, H };
    return layout;
}

void Client::togglePanel()
{
    const auto alpha = panel.getAlpha();

    float target;

    if (alpha == 0.0f)
    {
        panelOpen = true;
        target = 1.0f;
        bubble.hide();
    }
    else if (alpha == 1.0f)
    {
        panelOpen = false;
        target = 0.0f;
    }
    else
    {
        target = panelOpen ? 0.0f : 1.0f;
        panelOpen = ! panelOpen;
    }

    panelFader.fadeTo (target, fadeMs);

    setInterceptsMouseClicks (panelOpen, true);
    panel.setInterceptsMouseClicks (panelOpen, panelOpen);
}

void Client::mouseDown (const juce::MouseEvent&)
{
    togglePanel();
}

} // namespace ZibAudio::PluginNotifications
