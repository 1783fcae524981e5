#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zelk {

class CurrentTheme;

class SubnetSearch;

// "Procurar em outra rede": one field for the subnet in CIDR form, the message that says what
// is wrong with it right under the field, and the progress of the search. "Procurar" starts
// it; "Cancelar" (or a click beside the dialog) closes the dialog and stops a search under way.
class SubnetSearchDialog : public QWidget {
    Q_OBJECT
public:
    static inline const QString title = QStringLiteral("Procurar em outra rede");

    static void open(const CurrentTheme &theme, QWidget *context, SubnetSearch &search);

    QLineEdit *field() const { return m_field; }

private:
    SubnetSearchDialog(const CurrentTheme &theme, SubnetSearch &search, QPushButton *startButton);
    void start();
    void showProgress();

    SubnetSearch &m_search;
    QPushButton *const m_start;
    QLineEdit *const m_field;
    QLabel *const m_error;
    QLabel *const m_progress;
};

} // namespace zelk
