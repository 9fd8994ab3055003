#include "gui/MyProgressBar.h"

void MyProgressBar::Describe(engine::TypeBuilder& b) { b.Field("Value", &MyProgressBar::Value); }
