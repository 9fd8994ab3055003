#include "towers/Tower.h"

void Tower::StartDraging(int nTowerID) {
    m_nTowerID = nTowerID;
    m_bDraging = true;
}
