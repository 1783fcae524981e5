#pragma once

class QWidget;

// Registers the five platform plug-ins, in this order: file dialogs, screen information,
// key-value preferences, URL opener, window manager.
void RegisterGeneratedPlugins(QWidget *window);
