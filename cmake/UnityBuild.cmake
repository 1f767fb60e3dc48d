# Unity builds (CMAKE_UNITY_BUILD; scripts/build and scripts/test-sanitizers
# turn it on with TUNDO_UNITY_BUILD=ON): batches of 8 of a target's files
# compile as one, so the headers they share are parsed once per batch; from
# clean that takes well under half the compile time. Files whose file-local
# names (anonymous namespaces, static functions, file-scope aliases) clash
# with another file's compile on their own: list them here, relative to the
# repository root. The list is not complete yet, so CI does not turn it on.
set(TUNDO_UNITY_SKIPPED
  tests/Tundo/Earnings/DirectInvoiceRecordTests.cpp
  tests/Tundo/People/NeighborsViewTests.cpp
  tests/Tundo/Referrals/ReferralsViewTests.cpp
)
foreach(file IN LISTS TUNDO_UNITY_SKIPPED)
  # Source properties belong to the folder whose CMakeLists.txt made the
  # target: the top folder, or tests/<module>.
  string(REGEX MATCH "^(tests/[^/]+|[^/]+)" dir ${file})
  set_source_files_properties(${PROJECT_SOURCE_DIR}/${file} DIRECTORY ${PROJECT_SOURCE_DIR}/${dir}
                              PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endforeach()
# Every API file of the network layer names its implementation with the same
# file-scope alias.
set_target_properties(TundoCoreNetwork PROPERTIES UNITY_BUILD OFF)
