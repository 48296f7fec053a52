/*
 * Runs the shared rendering-against-repreparation check with arguments 6 and 40.
 */
#include "visualiser/RenderingWhileRepreparing.h"

TEST (VisualiserRepreparation, RenderingAndRepreparationNeverRace)
{
    RenderingWhileRepreparing::run (6, 40);
}
