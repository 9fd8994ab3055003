#pragma once
#include "towers/Tower.h"

// The laser tower: a tower like any other whose weapons carry the laser projectile.
class TowerLaser : public Tower {};
