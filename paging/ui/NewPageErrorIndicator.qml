import QtQuick
import QtQuick.Controls

// A later page failed: the whole footer retries it.
ItemDelegate {
    id: footer

    signal retry

    topPadding: 16
    bottomPadding: 16
    text: "Something went wrong. Tap to try again."
    Accessible.name: footer.text
    onClicked: footer.retry()

    contentItem: Item {
        implicitHeight: childrenRect.height

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 4

            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: "Something went wrong. Tap to try again."
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: "\u21bb"
                font.pixelSize: 16
            }
        }
    }
}
