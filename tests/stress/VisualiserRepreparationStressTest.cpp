#include "visualiser/RenderingWhileRepreparing.h"

TEST (VisualiserRepreparation, RenderingAndRepreparationNeverRace)
{
    RenderingWhileRepreparing::run (24, 100);
}
