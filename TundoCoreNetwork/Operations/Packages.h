// The operations of TundoPackagesApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

TUNDO_OPERATION(Packages, listPackages, (), ENVELOPE(PackagesListEnvelope), GET("/api/packages"))
TUNDO_OPERATION(Packages, createPackage, (PackageCreateRequest body), ENVELOPE(PackageEnvelope), POST("/api/packages"),
                BODY(PackageCreateRequest, std::move(body)))
TUNDO_OPERATION(Packages, getPackage, (std::string packageId), ENVELOPE(PackageEnvelope),
                GET("/api/packages/{}", packageId))
TUNDO_OPERATION(Packages, updatePackage, (std::string packageId, StringMapBody body), ENVELOPE(PackageEnvelope),
                PATCH("/api/packages/{}", packageId), BODY(StringMapBody, std::move(body)))
TUNDO_OPERATION(Packages, deletePackage, (std::string packageId), ENVELOPE(MutationStatus),
                DELETE("/api/packages/{}", packageId))
TUNDO_OPERATION(Packages, bookPackage, (std::string packageId, StringMapBody body), ENVELOPE(MutationStatus),
                POST("/api/packages/{}/book", packageId), BODY(StringMapBody, std::move(body)))
