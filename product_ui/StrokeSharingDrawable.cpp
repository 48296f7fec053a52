#include "product_ui/StrokeSharingDrawable.h"

namespace DrellowUI
{

namespace
{
    class StrokeSharingPath final : public juce::DrawableShape
    {
    public:
        // Name, ID, transform, clip path, stroke type, dashes and fills come from the source, as
        // a copy of the source would take them; the stroke outline is made once, here.
        explicit StrokeSharingPath (const juce::DrawablePath& source)
            : juce::DrawableShape (source)
        {
            path = source.getPath();
            strokeChanged();
        }

        StrokeSharingPath (const StrokeSharingPath& other)
            : juce::DrawableShape (other)
        {
            path = other.path;
            strokePath = other.strokePath;
            setBoundsToEnclose (getDrawableBounds());
        }

        std::unique_ptr<juce::Drawable> createCopy() const override
        {
            return std::make_unique<StrokeSharingPath> (*this);
        }
    };

    void shareStrokesOfChildren (juce::DrawableComposite& parent)
    {
        for (int i = 0; i < parent.getNumChildComponents(); ++i)
        {
            auto* child = parent.getChildComponent (i);

            if (auto* shape = dynamic_cast<juce::DrawablePath*> (child))
            {
                const bool visible = shape->isVisible();
                auto replacement = std::make_unique<StrokeSharingPath> (*shape);
                parent.removeChildComponent (i);
                delete shape; // the composite owned it
                replacement->setVisible (visible);
                parent.addChildComponent (replacement.release(), i);
            }
            else if (auto* composite = dynamic_cast<juce::DrawableComposite*> (child))
            {
                shareStrokesOfChildren (*composite);
            }
        }
    }
}

std::unique_ptr<juce::Drawable> withStrokesSharedByCopies (std::unique_ptr<juce::Drawable> drawable)
{
    if (auto* shape = dynamic_cast<juce::DrawablePath*> (drawable.get()))
        return std::make_unique<StrokeSharingPath> (*shape);

    if (auto* composite = dynamic_cast<juce::DrawableComposite*> (drawable.get()))
        shareStrokesOfChildren (*composite);

    return drawable;
}

} // namespace DrellowUI
