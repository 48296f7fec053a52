/*
 * Runs the shared rendering-while-repreparing scenario with small counts.
 */
#include "RenderingWhileRepreparing.h"

TEST (VisualiserRepreparation, RenderingSurvivesAHostThatReprepares)
{
    RenderingWhileRepreparing::run (12, 60);
}
