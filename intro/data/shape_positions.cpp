// The ten flying shapes' start positions.
#include "shape_positions.h"

constinit ShapePosition shape_positions[shape_count] = {
    {160, 100, 100},  {160, 100, 350},  {160, 100, 600},  {160, 100, 850},  {160, 100, 1100},
    {160, 100, 1350}, {160, 100, 1600}, {160, 100, 1850}, {160, 100, 2100}, {160, 100, 2350},
};
