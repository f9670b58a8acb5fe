import QtQuick
import QtQuick.Controls

// A later page failed: the whole footer retries it.
ItemDelegate {
    id: footer

    signal retry

    // Centred: the content is as wide as the text and the icon.
    leftPadding: Math.max(16, (footer.width - footer.contentItem.implicitWidth) / 2)
    rightPadding: 16
    topPadding: 16
    bottomPadding: 16
    text: "Something went wrong. Tap to try again."
    Accessible.name: footer.text
    onClicked: footer.retry()

    contentItem: Row {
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
