/*
 * Replaces each juce::DrawablePath in a drawable tree with a shape that builds its fill path and
 * stroke outline once and keeps them in an immutable block behind a shared_ptr. Copies made by
 * createCopy or copy construction only share that pointer. withStrokesSharedByCopies replaces a
 * lone path directly. For a composite, it walks the tree recursively and puts each path child's
 * replacement back at the same index, with the same visibility. Any other drawable passes through
 * unchanged.
 */
#include "product_ui/StrokeSharingDrawable.h"

namespace DrellowUI
{

namespace
{
    // A path shape whose path and stroke outline are made once and shared, unchanged, by every
    // copy: a copy makes and allocates nothing but itself. It draws, hit-tests and measures as the
    // framework's path shape does, from the shared outlines instead of its own.
    class StrokeSharingPath final : public juce::DrawableShape
    {
    public:
        // Name, ID, transform, clip path, stroke type, dashes and fills come from the source, as
        // a copy of the source would take them.
        explicit StrokeSharingPath (const juce::DrawablePath& source)
            : juce::DrawableShape (source),
              shapes (std::make_shared<Shapes> (source.getPath(), strokeOf (source, source.getPath())))
        {
            // The component's bounds follow the shared outline: the stroke's when a stroke is
            // visible, otherwise the fill path's.
            setBoundsToEnclose (getDrawableBounds());
        }

        StrokeSharingPath (const StrokeSharingPath& other)
            : juce::DrawableShape (other), shapes (other.shapes)
        {
            setBoundsToEnclose (getDrawableBounds());
        }

        std::unique_ptr<juce::Drawable> createCopy() const override
        {
            return std::make_unique<StrokeSharingPath> (*this);
        }

        void paint (juce::Graphics& g) override
        {
            // Origin and clip path are applied before any fill, so the shared outlines are drawn
            // in their own coordinates.
            transformContextToCorrectOrigin (g);
            applyDrawableClipPath (g);

            g.setFillType (getFill());
            // The fill goes first and the stroke is painted over it.
            g.fillPath (shapes->fill);

            if (isStrokeVisible())
            {
                g.setFillType (getStrokeFill());
                g.fillPath (shapes->stroke);
            }
        }

        juce::Rectangle<float> getDrawableBounds() const override
        {
            return isStrokeVisible() ? shapes->stroke.getBounds() : shapes->fill.getBounds();
        }

        bool hitTest (int x, int y) override
        {
            // A shape set not to take clicks on itself reports no hit, whatever its outline.
            bool clicksHere = false, clicksOnChildren = false;
            getInterceptsMouseClicks (clicksHere, clicksOnChildren);
            if (! clicksHere)
                return false;

            // Component coordinates move into path space: with origin (10, 5), the point (30, 20)
            // is tested as (20, 15).
            const auto px = (float) (x - originRelativeToComponent.x);
            const auto py = (float) (y - originRelativeToComponent.y);
            return shapes->fill.contains (px, py) || (isStrokeVisible() && shapes->stroke.contains (px, py));
        }

        juce::Path getOutlineAsPath() const override
        {
            // The outline is taken by value, so applying the transform never touches the block the
            // copies share.
            auto outline = isStrokeVisible() ? shapes->stroke : shapes->fill;
            outline.applyTransform (getTransform());
            return outline;
        }

    private:
        struct Shapes
        {
            Shapes (juce::Path f, juce::Path s) : fill (std::move (f)), stroke (std::move (s)) {}
            // Const, so no copy can change geometry the others draw from.
            const juce::Path fill, stroke;
        };

        // The stroke outline as the framework's shape makes it.
        static juce::Path strokeOf (const juce::DrawableShape& shape, const juce::Path& path)
        {
            constexpr float extraAccuracy = 4.0f;
            juce::Path stroke;
            const auto& dashes = shape.getDashLengths();

            // A shape with dash lengths gets a dashed outline, otherwise a solid one; the empty
            // transform keeps the outline in the path's own coordinates.
            if (dashes.isEmpty())
                shape.getStrokeType().createStrokedPath (stroke, path, {}, extraAccuracy);
            else
                shape.getStrokeType().createDashedStroke (stroke, path, dashes.getRawDataPointer(), dashes.size(), {}, extraAccuracy);

            return stroke;
        }

        std::shared_ptr<const Shapes> shapes;
    };

    void shareStrokesOfChildren (juce::DrawableComposite& parent)
    {
        // The replacement goes back at index i, so the child count and the indices still to visit
        // stay the same.
        for (int i = 0; i < parent.getNumChildComponents(); ++i)
        {
            auto* child = parent.getChildComponent (i);

            if (auto* shape = dynamic_cast<juce::DrawablePath*> (child))
            {
                // Visibility is read before removal and set on the replacement, so it shows or
                // hides as the original did.
                const bool visible = shape->isVisible();
                auto replacement = std::make_unique<StrokeSharingPath> (*shape);
                parent.removeChildComponent (i);
                // removeChildComponent only detaches the child, so it has to be freed here.
                delete shape; // the composite owned it
                replacement->setVisible (visible);
                parent.addChildComponent (replacement.release(), i);
            }
            else if (auto* composite = dynamic_cast<juce::DrawableComposite*> (child))
            {
                // Nested composites are walked too, so paths at any depth are replaced.
                shareStrokesOfChildren (*composite);
            }
        }
    }
}

std::unique_ptr<juce::Drawable> withStrokesSharedByCopies (std::unique_ptr<juce::Drawable> drawable)
{
    // A lone path is replaced; the original is freed when `drawable` goes out of scope.
    if (auto* shape = dynamic_cast<juce::DrawablePath*> (drawable.get()))
        return std::make_unique<StrokeSharingPath> (*shape);

    if (auto* composite = dynamic_cast<juce::DrawableComposite*> (drawable.get()))
        shareStrokesOfChildren (*composite);

    // A composite comes back with its paths swapped in place; any other drawable comes back as it
    // was.
    return drawable;
}

} // namespace DrellowUI
