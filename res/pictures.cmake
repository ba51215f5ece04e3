# The program's built-in pictures and its icon, as resource entries for
#   include(${PROJECT_SOURCE_DIR}/res/pictures.cmake)
#   qm_embed_resources(TARGET quillmere ENTRIES ${QM_PICTURE_RESOURCES})
# The files are drawn by make_pictures.py beside this file.
set(QM_PICTURE_RESOURCES
  "JPEG 146 ${CMAKE_CURRENT_LIST_DIR}/image1.jpg"
  "JPEG 147 ${CMAKE_CURRENT_LIST_DIR}/image2.jpg"
  "JPEG 148 ${CMAKE_CURRENT_LIST_DIR}/image3.jpg"
  "JPEG 149 ${CMAKE_CURRENT_LIST_DIR}/image4.jpg"
  "JPEG 150 ${CMAKE_CURRENT_LIST_DIR}/image5.jpg"
  "JPEG 151 ${CMAKE_CURRENT_LIST_DIR}/about.jpg"
  "RT_GROUP_ICON 128 ${CMAKE_CURRENT_LIST_DIR}/quillmere.ico")
