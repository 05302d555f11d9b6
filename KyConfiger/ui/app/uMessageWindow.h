#pragma once
// The configurator's end of the posted window messages: the message endpoint of its window class,
// watched on the main thread, with one signal per message received.

#include "messageEndpoint.h"

#include <QObject>
#include <memory>

class QSocketNotifier;

class TMessageWindow : public QObject {
    Q_OBJECT
public:
    // Opens the endpoint of `windowClass` with `title`; without one (logged by the platform) no
    // message ever arrives.
    TMessageWindow(const std::string& windowClass, const std::string& title, QObject* parent = nullptr);
    ~TMessageWindow() override;

    bool isOpen() const { return FEndpoint != nullptr; }

    // Takes every message waiting now (the notifier does the same when the endpoint turns readable).
    void ReceiveWaiting();

signals:
    void Message(platform::PostedMessage message);

private:
    std::unique_ptr<platform::MessageEndpoint> FEndpoint;
    QSocketNotifier* FNotifier = nullptr;
};
