#pragma once

class QWidget;

// Loads the App library that lies beside the program and runs its entry point in view.
class Engine {
public:
    static bool run(QWidget *view);
};
