/*
 * Shows a form that starts a subnet search and follows its progress. The search object belongs to
 * the caller and outlives the form: the form passes the typed text to it, shows the error it
 * returns, and redraws the progress line from its state at each signal. Closing the layer cancels
 * the search.
 */
#include "ui/dialogs/subnet_search_dialog.h"
#include "ui/theme/current_theme.h"

#include "ui/kit/layouts.h"

#include "core/discovery/subnet_search.h"
#include "ui/kit/buttons.h"
#include "ui/kit/dialog_card.h"
#include "ui/kit/form_inputs.h"
#include "ui/kit/modal_dialogs.h"
#include "ui/kit/modal_layer.h"
#include "ui/kit/themed_label.h"
#include "ui/theme/app_theme.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelk {

namespace {

constexpr int dialogWidth = 420;

QColor errorColour(const AppTheme &theme) {
    return theme.errorText();
}

// Groups digits the Brazilian way: 4096 becomes "4.096".
QString number(int value) {
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(value);
}

} // namespace

SubnetSearchDialog::SubnetSearchDialog(const CurrentTheme &theme, SubnetSearch &search,
                                       QPushButton *startButton)
    : m_search(search), m_start(startButton),
      m_field(form_inputs::lineEdit(theme, QStringLiteral("Rede (CIDR)"), QString())),
      m_error(new ThemedLabel(theme, QString(), 12, QFont::Medium, &errorColour)),
      m_progress(
          new ThemedLabel(theme, QString(), 12, QFont::Normal, &ThemedLabel::secondaryTextColour)) {
    setObjectName(QStringLiteral("subnetSearchForm"));
    m_field->setObjectName(QStringLiteral("subnetField"));
    m_field->setPlaceholderText(QStringLiteral("192.168.20.0/24"));
    m_error->setObjectName(QStringLiteral("subnetError"));
    m_progress->setObjectName(QStringLiteral("subnetProgress"));
    // Both labels start hidden so that they take no room in the layout while empty. Their texts
    // are shown literally, never as markup.
    for (QLabel *label : {m_error, m_progress}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->hide();
    }
    auto *hint = new ThemedLabel(theme,
                                 QStringLiteral("O programa envia a busca a cada endereço da rede "
                                                "(até /20, no máximo 2.000 por segundo)."),
                                 12, QFont::Normal, &ThemedLabel::secondaryTextColour);
    hint->setWordWrap(true);
    auto *layout = layouts::borderless(new QVBoxLayout(this));
    layout->addWidget(hint);
    layout->addSpacing(12);
    // The visible label is read back from the field's accessible name, so the two cannot differ.
    layout->addWidget(form_inputs::labelled(theme, m_field->accessibleName(), m_field));
    layout->addWidget(m_error);
    layout->addSpacing(8);
    layout->addWidget(m_progress);

    // textEdited fires for the user's typing only, so the message about the old text goes as soon
    // as it is corrected.
    connect(m_field, &QLineEdit::textEdited, m_error, &QLabel::hide);
    connect(&m_search, &SubnetSearch::progressChanged, this, &SubnetSearchDialog::showProgress);
    connect(&m_search, &SubnetSearch::runningChanged, this, &SubnetSearchDialog::showProgress);
    // The search may already hold a total or a problem from before this form existed, so the first
    // state is read without waiting for a signal.
    showProgress();
}

void SubnetSearchDialog::open(const CurrentTheme &theme, QWidget *context, SubnetSearch &search) {
    // The button is made before the form, which needs it to disable it during a search, and is
    // then handed to the layer as the confirm button.
    auto *start = buttons::filled(theme, QStringLiteral("Procurar"));
    auto *form = new SubnetSearchDialog(theme, search, start);
    auto *card = new DialogCard(theme, QStringLiteral("travel_explore"), title, form, dialogWidth);
    ModalLayer *layer = modal_dialogs::open(context, card, start);
    connect(start, &QPushButton::clicked, form, &SubnetSearchDialog::start);
    connect(layer, &ModalLayer::closed, &search, &SubnetSearch::cancel);
    form->m_field->setFocus();
}

void SubnetSearchDialog::start() {
    // An empty string means that the search accepted the text; anything else is the message to
    // show, and the focus returns to the field.
    const QString error = m_search.start(m_field->text());
    m_error->setText(error);
    m_error->setVisible(!error.isEmpty());
    if (!error.isEmpty())
        m_field->setFocus();
}

void SubnetSearchDialog::showProgress() {
    const bool running = m_search.isRunning();
    m_start->setEnabled(!running);
    // No total and no problem means there is nothing to report yet.
    if (m_search.total() == 0 && m_search.problem().isEmpty()) {
        m_progress->hide();
        return;
    }
    QString text;
    // The order matters: a problem hides the counts. With a total of 4096, a running search shows
    // "Enviando: 500 de 4.096 endereços" at 500 sent and "Aguardando respostas" at 4096; once it
    // stops, the last text gives both counts.
    if (!m_search.problem().isEmpty())
        text = m_search.problem();
    else if (running && m_search.sent() < m_search.total())
        text = QStringLiteral("Enviando: %1 de %2 endereços")
                   .arg(number(m_search.sent()), number(m_search.total()));
    else if (running)
        text =
            QStringLiteral("Aguardando respostas de %1 endereços...").arg(number(m_search.total()));
    else
        text = QStringLiteral("Concluído: %1 de %2 endereços consultados.")
                   .arg(number(m_search.sent()), number(m_search.total()));
    m_progress->setText(text);
    m_progress->show();
}

} // namespace zelk
