/*
 * Turns the endpoint's descriptor into Qt read notifications on the main thread. Each time it
 * turns readable, every waiting message is emitted as Message.
 */
#include "app/uMessageWindow.h"

#include <QSocketNotifier>

TMessageWindow::TMessageWindow(const std::string& windowClass, const std::string& title, QObject* parent)
    : QObject(parent), FEndpoint(platform::MessageEndpoint::open(windowClass, title))
{
    if (!FEndpoint)
        return;
    FNotifier = new QSocketNotifier(FEndpoint->descriptor(), QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TMessageWindow::ReceiveWaiting);
}

TMessageWindow::~TMessageWindow() = default;

void TMessageWindow::ReceiveWaiting()
{
    if (!FEndpoint)
        return;
    // Loops until receive returns nothing, so one notification delivers every message queued so
    // far.
    while (std::optional<platform::PostedMessage> message = FEndpoint->receive())
        emit Message(*message);
}
