import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// Fills the list when there is nothing to show: a title, a message and, when wanted, a retry button.
Item {
    id: indicator

    property string title
    property string message
    property bool retryVisible: true

    signal retry

    ColumnLayout {
        anchors.centerIn: parent
        width: parent.width - 32
        spacing: 0

        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: indicator.title
            font.pixelSize: 20
        }
        Label {
            Layout.fillWidth: true
            Layout.topMargin: 16
            visible: indicator.message.length > 0
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: indicator.message
        }
        Button {
            Layout.fillWidth: true
            Layout.topMargin: 48
            Layout.preferredHeight: 50
            visible: indicator.retryVisible
            text: "Try Again"
            onClicked: indicator.retry()
        }
    }
}
