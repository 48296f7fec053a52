#include "RenderingWhileRepreparing.h"

TEST (VisualiserRepreparation, RenderingSurvivesAHostThatReprepares)
{
    RenderingWhileRepreparing::run (40, 200);
}
