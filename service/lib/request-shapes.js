'use strict';
// The shapes of the request bodies the app sends, by the name of its request
// record: field types, and the fields it always sends as required.
module.exports = {
 "ActiveNeighborhoodRequest": {
  "type": "object",
  "properties": {
   "neighborhood_id": {
    "type": "string"
   }
  },
  "required": [
   "neighborhood_id"
  ]
 },
 "AddPaymentMethodRequest": {
  "type": "object",
  "properties": {
   "type": {
    "type": "string"
   },
   "brand": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "last4": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "exp_month": {
    "anyOf": [
     {
      "type": "integer"
     },
     {
      "type": "null"
     }
    ]
   },
   "exp_year": {
    "anyOf": [
     {
      "type": "integer"
     },
     {
      "type": "null"
     }
    ]
   },
   "bank_name": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "email": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   }
  },
  "required": [
   "type"
  ]
 },
 "AddPayoutMethodRequest": {
  "type": "object",
  "properties": {
   "type": {
    "type": "string"
   },
   "bank_name": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "account_number": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "account_holder_name": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "email": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "paypal_email": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   }
  },
  "required": [
   "type"
  ]
 },
 "AgreementCapEditRequest": {
  "type": "object",
  "properties": {
   "max_spend": {
    "type": "number"
   }
  },
  "required": [
   "max_spend"
  ]
 },
 "AiSuggestRequest": {
  "type": "object",
  "properties": {
   "helper_id": {
    "type": "string"
   },
   "task_id": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "preferred_date": {
    "type": "string"
   },
   "duration_minutes": {
    "anyOf": [
     {
      "type": "integer"
     },
     {
      "type": "null"
     }
    ]
   },
   "tz": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   }
  },
  "required": [
   "helper_id",
   "preferred_date"
  ]
 },
 "AvailabilityUpdateRequest": {
  "type": "object",
  "properties": {
   "status": {
    "type": "string"
   },
   "weekly_hours": {
    "anyOf": [
     {
      "type": "object",
      "additionalProperties": {
       "type": "array",
       "items": {
        "type": "integer"
       }
      }
     },
     {
      "type": "null"
     }
    ]
   },
   "date_overrides": {
    "anyOf": [
     {
      "type": "object",
      "additionalProperties": {
       "type": "object",
       "properties": {
        "add": {
         "type": "array",
         "items": {
          "type": "integer"
         }
        },
        "remove": {
         "type": "array",
         "items": {
          "type": "integer"
         }
        }
       },
       "required": [
        "add",
        "remove"
       ]
      }
     },
     {
      "type": "null"
     }
    ]
   },
   "timezone": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "max_distance": {
    "anyOf": [
     {
      "type": "integer"
     },
     {
      "type": "null"
     }
    ]
   },
   "neighborhoods": {
    "anyOf": [
     {
      "type": "array",
      "items": {
       "type": "string"
      }
     },
     {
      "type": "null"
     }
    ]
   },
   "response_time": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "instant_book": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   }
  },
  "required": [
   "status"
  ]
 },
 "BillingAddressRequest": {
  "type": "object",
  "properties": {
   "line1": {
    "type": "string"
   },
   "line2": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "city": {
    "type": "string"
   },
   "state": {
    "type": "string"
   },
   "postal_code": {
    "type": "string"
   },
   "country": {
    "type": "string"
   }
  },
  "required": [
   "line1",
   "city",
   "state",
   "postal_code",
   "country"
  ]
 },
 "BlockSlotRequest": {
  "type": "object",
  "properties": {
   "date": {
    "type": "string"
   },
   "hour": {
    "type": "integer"
   },
   "reason": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   }
  },
  "required": [
   "date",
   "hour"
  ]
 },
 "BookSlotRequest": {
  "type": "object",
  "properties": {
   "task_id": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "start_at": {
    "type": "string"
   },
   "end_at": {
    "type": "string"
   },
   "message": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "comp": {
    "anyOf": [
     {
      "type": "object",
      "properties": {
       "mode": {
        "anyOf": [
         {
          "type": "string"
         },
         {
          "type": "null"
         }
        ]
       },
       "amount": {
        "anyOf": [
         {
          "type": "number"
         },
         {
          "type": "null"
         }
        ]
       },
       "currency": {
        "anyOf": [
         {
          "type": "string"
         },
         {
          "type": "null"
         }
        ]
       }
      }
     },
     {
      "type": "null"
     }
    ]
   },
   "tz": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   }
  },
  "required": [
   "start_at",
   "end_at"
  ]
 },
 "BuyerOfferCreateRequest": {
  "type": "object",
  "properties": {
   "helper_id": {
    "type": "string"
   },
   "comp": {
    "type": "object",
    "properties": {
     "mode": {
      "anyOf": [
       {
        "type": "string"
       },
       {
        "type": "null"
       }
      ]
     },
     "budget": {
      "anyOf": [
       {
        "type": "object",
        "properties": {
         "min": {
          "anyOf": [
           {
            "type": "number"
           },
           {
            "type": "null"
           }
          ]
         },
         "max": {
          "anyOf": [
           {
            "type": "number"
           },
           {
            "type": "null"
           }
          ]
         },
         "currency": {
          "anyOf": [
           {
            "type": "string"
           },
           {
            "type": "null"
           }
          ]
         }
        }
       },
       {
        "type": "null"
       }
      ]
     },
     "amount": {
      "anyOf": [
       {
        "type": "number"
       },
       {
        "type": "null"
       }
      ]
     },
     "currency": {
      "anyOf": [
       {
        "type": "string"
       },
       {
        "type": "null"
       }
      ]
     },
     "credits": {
      "anyOf": [
       {
        "type": "integer"
       },
       {
        "type": "null"
       }
      ]
     },
     "trade": {
      "anyOf": [
       {
        "type": "string"
       },
       {
        "type": "null"
       }
      ]
     },
     "pricing_type": {
      "anyOf": [
       {
        "type": "string"
       },
       {
        "type": "null"
       }
      ]
     },
     "billing_mode": {
      "anyOf": [
       {
        "type": "string"
       },
       {
        "type": "null"
       }
      ]
     },
     "max_billable_hours": {
      "anyOf": [
       {
        "type": "number"
       },
       {
        "type": "null"
       }
      ]
     },
     "max_spend": {
      "anyOf": [
       {
        "type": "number"
       },
       {
        "type": "null"
       }
      ]
     },
     "estimated_hours": {
      "anyOf": [
       {
        "type": "number"
       },
       {
        "type": "null"
       }
      ]
     }
    }
   },
   "message": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "start": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "end": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   }
  },
  "required": [
   "helper_id",
   "comp"
  ]
 },
 "ChangeEmailRequest": {
  "type": "object",
  "properties": {
   "current_password": {
    "type": "string"
   },
   "new_email": {
    "type": "string"
   }
  },
  "required": [
   "current_password",
   "new_email"
  ]
 },
 "ChangePasswordRequest": {
  "type": "object",
  "properties": {
   "current_password": {
    "type": "string"
   },
   "new_password": {
    "type": "string"
   }
  },
  "required": [
   "current_password",
   "new_password"
  ]
 },
 "CheckinRequest": {
  "type": "object",
  "properties": {
   "lat": {
    "type": "number"
   },
   "lng": {
    "type": "number"
   },
   "photo_url": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "notes": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   }
  },
  "required": [
   "lat",
   "lng"
  ]
 },
 "CheckoutRequest": {
  "type": "object",
  "properties": {
   "lat": {
    "type": "number"
   },
   "lng": {
    "type": "number"
   },
   "photo_url": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "notes": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "final": {
    "type": "boolean"
   }
  },
  "required": [
   "lat",
   "lng",
   "final"
  ]
 },
 "CircleInviteLinkRequest": {
  "type": "object",
  "properties": {
   "ttl_days": {
    "anyOf": [
     {
      "type": "integer"
     },
     {
      "type": "null"
     }
    ]
   },
   "max_uses": {
    "anyOf": [
     {
      "type": "integer"
     },
     {
      "type": "null"
     }
    ]
   }
  }
 },
 "CommunityCreateCommentRequest": {
  "type": "object",
  "properties": {
   "body_md": {
    "type": "string"
   },
   "parent_comment_id": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   }
  },
  "required": [
   "body_md"
  ]
 },
 "CommunityCreatePostRequest": {
  "type": "object",
  "properties": {
   "body_md": {
    "type": "string"
   },
   "title": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "category": {
    "type": "string"
   },
   "images": {
    "type": "array",
    "items": {
     "type": "object",
     "properties": {
      "url": {
       "type": "string"
      },
      "width": {
       "anyOf": [
        {
         "type": "integer"
        },
        {
         "type": "null"
        }
       ]
      },
      "height": {
       "anyOf": [
        {
         "type": "integer"
        },
        {
         "type": "null"
        }
       ]
      }
     },
     "required": [
      "url"
     ]
    }
   },
   "neighborhood_id": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "poll": {
    "anyOf": [
     {
      "type": "object",
      "properties": {
       "question": {
        "type": "string"
       },
       "options": {
        "type": "array",
        "items": {
         "type": "object",
         "properties": {
          "text": {
           "type": "string"
          }
         },
         "required": [
          "text"
         ]
        }
       },
       "allow_multiple": {
        "type": "boolean"
       },
       "expires_at": {
        "anyOf": [
         {
          "type": "string"
         },
         {
          "type": "null"
         }
        ]
       }
      },
      "required": [
       "question",
       "options",
       "allow_multiple"
      ]
     },
     {
      "type": "null"
     }
    ]
   },
   "event_start_at": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "event_end_at": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "event_location_name": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "event_lat": {
    "anyOf": [
     {
      "type": "number"
     },
     {
      "type": "null"
     }
    ]
   },
   "event_lng": {
    "anyOf": [
     {
      "type": "number"
     },
     {
      "type": "null"
     }
    ]
   },
   "event_address": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "event_attendees_visible_to_attendees": {
    "type": "boolean"
   },
   "save_as_draft": {
    "type": "boolean"
   },
   "visibility": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "circle_id": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   }
  },
  "required": [
   "body_md",
   "category",
   "images",
   "event_attendees_visible_to_attendees",
   "save_as_draft"
  ]
 },
 "CommunityMutes": {
  "type": "object",
  "properties": {
   "tags": {
    "type": "array",
    "items": {
     "type": "string"
    }
   },
   "categories": {
    "type": "array",
    "items": {
     "type": "string"
    }
   }
  },
  "required": [
   "tags",
   "categories"
  ]
 },
 "ConversationBootstrapRequest": {
  "type": "object",
  "properties": {
   "other_user_id": {
    "type": "string"
   },
   "task_id": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   }
  },
  "required": [
   "other_user_id"
  ]
 },
 "CreateCircleRequest": {
  "type": "object",
  "properties": {
   "name": {
    "type": "string"
   },
   "description": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "privacy": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   }
  },
  "required": [
   "name"
  ]
 },
 "CreateDirectInvoiceRequest": {
  "type": "object",
  "properties": {
   "description": {
    "type": "string"
   },
   "amount_cents": {
    "type": "integer"
   },
   "currency": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   }
  },
  "required": [
   "description",
   "amount_cents"
  ]
 },
 "CreateOfferRequest": {
  "type": "object",
  "properties": {
   "task_id": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "to_user_id": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "message": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "comp": {
    "anyOf": [
     {
      "type": "object",
      "properties": {
       "mode": {
        "anyOf": [
         {
          "type": "string"
         },
         {
          "type": "null"
         }
        ]
       },
       "budget": {
        "anyOf": [
         {
          "type": "object",
          "properties": {
           "min": {
            "anyOf": [
             {
              "type": "number"
             },
             {
              "type": "null"
             }
            ]
           },
           "max": {
            "anyOf": [
             {
              "type": "number"
             },
             {
              "type": "null"
             }
            ]
           },
           "currency": {
            "anyOf": [
             {
              "type": "string"
             },
             {
              "type": "null"
             }
            ]
           }
          }
         },
         {
          "type": "null"
         }
        ]
       },
       "amount": {
        "anyOf": [
         {
          "type": "number"
         },
         {
          "type": "null"
         }
        ]
       },
       "currency": {
        "anyOf": [
         {
          "type": "string"
         },
         {
          "type": "null"
         }
        ]
       },
       "credits": {
        "anyOf": [
         {
          "type": "integer"
         },
         {
          "type": "null"
         }
        ]
       },
       "trade": {
        "anyOf": [
         {
          "type": "string"
         },
         {
          "type": "null"
         }
        ]
       },
       "pricing_type": {
        "anyOf": [
         {
          "type": "string"
         },
         {
          "type": "null"
         }
        ]
       },
       "billing_mode": {
        "anyOf": [
         {
          "type": "string"
         },
         {
          "type": "null"
         }
        ]
       },
       "max_billable_hours": {
        "anyOf": [
         {
          "type": "number"
         },
         {
          "type": "null"
         }
        ]
       },
       "max_spend": {
        "anyOf": [
         {
          "type": "number"
         },
         {
          "type": "null"
         }
        ]
       },
       "estimated_hours": {
        "anyOf": [
         {
          "type": "number"
         },
         {
          "type": "null"
         }
        ]
       }
      }
     },
     {
      "type": "null"
     }
    ]
   }
  }
 },
 "CreateReviewRequest": {
  "type": "object",
  "properties": {
   "rating": {
    "type": "integer"
   },
   "comment": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "attributes": {
    "anyOf": [
     {
      "type": "object",
      "properties": {
       "communication": {
        "anyOf": [
         {
          "type": "integer"
         },
         {
          "type": "null"
         }
        ]
       },
       "punctuality": {
        "anyOf": [
         {
          "type": "integer"
         },
         {
          "type": "null"
         }
        ]
       },
       "quality": {
        "anyOf": [
         {
          "type": "integer"
         },
         {
          "type": "null"
         }
        ]
       },
       "value": {
        "anyOf": [
         {
          "type": "integer"
         },
         {
          "type": "null"
         }
        ]
       }
      }
     },
     {
      "type": "null"
     }
    ]
   },
   "media_urls": {
    "anyOf": [
     {
      "type": "array",
      "items": {
       "type": "string"
      }
     },
     {
      "type": "null"
     }
    ]
   }
  },
  "required": [
   "rating"
  ]
 },
 "CreateSavedSearchRequest": {
  "type": "object",
  "properties": {
   "name": {
    "type": "string"
   },
   "search_type": {
    "type": "string"
   },
   "query": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "neighborhood_id": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "category_id": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "min_budget": {
    "anyOf": [
     {
      "type": "number"
     },
     {
      "type": "null"
     }
    ]
   },
   "max_budget": {
    "anyOf": [
     {
      "type": "number"
     },
     {
      "type": "null"
     }
    ]
   },
   "urgent_only": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "alert_enabled": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "alert_frequency": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   }
  },
  "required": [
   "name",
   "search_type"
  ]
 },
 "CreateTaskRequest": {
  "type": "object",
  "properties": {
   "title": {
    "type": "string"
   },
   "description": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "category": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "city": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "region": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "neighborhood_id": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "is_urgent": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "comp": {
    "anyOf": [
     {
      "type": "object",
      "properties": {
       "mode": {
        "anyOf": [
         {
          "type": "string"
         },
         {
          "type": "null"
         }
        ]
       },
       "budget": {
        "anyOf": [
         {
          "type": "object",
          "properties": {
           "min": {
            "anyOf": [
             {
              "type": "number"
             },
             {
              "type": "null"
             }
            ]
           },
           "max": {
            "anyOf": [
             {
              "type": "number"
             },
             {
              "type": "null"
             }
            ]
           },
           "currency": {
            "anyOf": [
             {
              "type": "string"
             },
             {
              "type": "null"
             }
            ]
           }
          }
         },
         {
          "type": "null"
         }
        ]
       },
       "amount": {
        "anyOf": [
         {
          "type": "number"
         },
         {
          "type": "null"
         }
        ]
       },
       "currency": {
        "anyOf": [
         {
          "type": "string"
         },
         {
          "type": "null"
         }
        ]
       },
       "credits": {
        "anyOf": [
         {
          "type": "integer"
         },
         {
          "type": "null"
         }
        ]
       },
       "trade": {
        "anyOf": [
         {
          "type": "string"
         },
         {
          "type": "null"
         }
        ]
       },
       "pricing_type": {
        "anyOf": [
         {
          "type": "string"
         },
         {
          "type": "null"
         }
        ]
       },
       "billing_mode": {
        "anyOf": [
         {
          "type": "string"
         },
         {
          "type": "null"
         }
        ]
       },
       "max_billable_hours": {
        "anyOf": [
         {
          "type": "number"
         },
         {
          "type": "null"
         }
        ]
       },
       "max_spend": {
        "anyOf": [
         {
          "type": "number"
         },
         {
          "type": "null"
         }
        ]
       },
       "estimated_hours": {
        "anyOf": [
         {
          "type": "number"
         },
         {
          "type": "null"
         }
        ]
       }
      }
     },
     {
      "type": "null"
     }
    ]
   },
   "approx_area": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "time_window": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "estimated_minutes": {
    "anyOf": [
     {
      "type": "integer"
     },
     {
      "type": "null"
     }
    ]
   },
   "team_enabled": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "schedule_slots": {
    "anyOf": [
     {
      "type": "array",
      "items": {
       "type": "object",
       "properties": {
        "start_at": {
         "type": "string"
        },
        "end_at": {
         "type": "string"
        },
        "required_workers": {
         "anyOf": [
          {
           "type": "integer"
          },
          {
           "type": "null"
          }
         ]
        },
        "required": {
         "anyOf": [
          {
           "type": "boolean"
          },
          {
           "type": "null"
          }
         ]
        },
        "note": {
         "anyOf": [
          {
           "type": "string"
          },
          {
           "type": "null"
          }
         ]
        }
       },
       "required": [
        "start_at",
        "end_at"
       ]
      }
     },
     {
      "type": "null"
     }
    ]
   },
   "recurring": {
    "anyOf": [
     {
      "type": "object",
      "properties": {
       "frequency": {
        "anyOf": [
         {
          "type": "string"
         },
         {
          "type": "null"
         }
        ]
       },
       "days": {
        "anyOf": [
         {
          "type": "array",
          "items": {
           "type": "string"
          }
         },
         {
          "type": "null"
         }
        ]
       },
       "time_start": {
        "anyOf": [
         {
          "type": "string"
         },
         {
          "type": "null"
         }
        ]
       },
       "time_end": {
        "anyOf": [
         {
          "type": "string"
         },
         {
          "type": "null"
         }
        ]
       },
       "duration": {
        "anyOf": [
         {
          "type": "string"
         },
         {
          "type": "null"
         }
        ]
       },
       "helper_preference": {
        "anyOf": [
         {
          "type": "string"
         },
         {
          "type": "null"
         }
        ]
       }
      }
     },
     {
      "type": "null"
     }
    ]
   },
   "auto_accept": {
    "anyOf": [
     {
      "type": "object",
      "properties": {
       "enabled": {
        "type": "boolean"
       },
       "max_amount": {
        "anyOf": [
         {
          "type": "number"
         },
         {
          "type": "null"
         }
        ]
       },
       "auto_share_address": {
        "anyOf": [
         {
          "type": "boolean"
         },
         {
          "type": "null"
         }
        ]
       },
       "exact_address": {
        "anyOf": [
         {
          "type": "string"
         },
         {
          "type": "null"
         }
        ]
       }
      },
      "required": [
       "enabled"
      ]
     },
     {
      "type": "null"
     }
    ]
   },
   "photos": {
    "anyOf": [
     {
      "type": "array",
      "items": {
       "type": "string"
      }
     },
     {
      "type": "null"
     }
    ]
   }
  },
  "required": [
   "title"
  ]
 },
 "CreateVouchRequest": {
  "type": "object",
  "properties": {
   "user_id": {
    "type": "string"
   },
   "note": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   }
  },
  "required": [
   "user_id"
  ]
 },
 "EmailSendRequest": {
  "type": "object",
  "properties": {
   "to": {
    "type": "string"
   },
   "subject": {
    "type": "string"
   },
   "body": {
    "type": "string"
   }
  },
  "required": [
   "to",
   "subject",
   "body"
  ]
 },
 "EmergencyAlertTriggerRequest": {
  "type": "object",
  "properties": {
   "alert_type": {
    "type": "string"
   },
   "message": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "lat": {
    "anyOf": [
     {
      "type": "number"
     },
     {
      "type": "null"
     }
    ]
   },
   "lng": {
    "anyOf": [
     {
      "type": "number"
     },
     {
      "type": "null"
     }
    ]
   },
   "agreement_id": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   }
  },
  "required": [
   "alert_type"
  ]
 },
 "EmergencyContactCreateRequest": {
  "type": "object",
  "properties": {
   "name": {
    "type": "string"
   },
   "email": {
    "type": "string"
   },
   "phone": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "relationship": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   }
  },
  "required": [
   "name",
   "email"
  ]
 },
 "ExpenseCreateRequest": {
  "type": "object",
  "properties": {
   "category": {
    "type": "string"
   },
   "amount": {
    "type": "number"
   },
   "currency": {
    "type": "string"
   },
   "description": {
    "type": "string"
   },
   "date": {
    "type": "string"
   },
   "agreement_id": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "receipt_url": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "is_tax_deductible": {
    "type": "boolean"
   },
   "bill_to_client": {
    "type": "boolean"
   },
   "notes": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   }
  },
  "required": [
   "category",
   "amount",
   "currency",
   "description",
   "date",
   "is_tax_deductible",
   "bill_to_client"
  ]
 },
 "ExpenseUpdateRequest": {
  "type": "object",
  "properties": {
   "category": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "amount": {
    "anyOf": [
     {
      "type": "number"
     },
     {
      "type": "null"
     }
    ]
   },
   "currency": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "description": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "date": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "agreement_id": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "receipt_url": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "is_tax_deductible": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "bill_to_client": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "notes": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   }
  }
 },
 "ExtensionIdRequest": {
  "type": "object",
  "properties": {
   "extension_id": {
    "type": "string"
   }
  },
  "required": [
   "extension_id"
  ]
 },
 "ExtensionRequest": {
  "type": "object",
  "properties": {
   "added_minutes": {
    "type": "integer"
   },
   "added_amount": {
    "type": "number"
   },
   "note": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   }
  },
  "required": [
   "added_minutes",
   "added_amount"
  ]
 },
 "GeoUpdateRequest": {
  "type": "object",
  "properties": {
   "lat": {
    "type": "number"
   },
   "lng": {
    "type": "number"
   }
  },
  "required": [
   "lat",
   "lng"
  ]
 },
 "HelperListingLocationRequest": {
  "type": "object",
  "properties": {
   "helper_city": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "helper_region": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "helper_neighborhood_id": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   }
  }
 },
 "HourToggleRequest": {
  "type": "object",
  "properties": {
   "date": {
    "type": "string"
   },
   "hour": {
    "type": "integer"
   },
   "available": {
    "type": "boolean"
   }
  },
  "required": [
   "date",
   "hour",
   "available"
  ]
 },
 "JoinCircleRequest": {
  "type": "object",
  "properties": {
   "token": {
    "type": "string"
   }
  },
  "required": [
   "token"
  ]
 },
 "LocationResolveRequest": {
  "type": "object",
  "properties": {
   "postal_code": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "country": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "lat": {
    "anyOf": [
     {
      "type": "number"
     },
     {
      "type": "null"
     }
    ]
   },
   "lng": {
    "anyOf": [
     {
      "type": "number"
     },
     {
      "type": "null"
     }
    ]
   }
  }
 },
 "LoginRequest": {
  "type": "object",
  "properties": {
   "username": {
    "type": "string"
   },
   "password": {
    "type": "string"
   }
  },
  "required": [
   "username",
   "password"
  ]
 },
 "LoginTwoFactorRequest": {
  "type": "object",
  "properties": {
   "challenge": {
    "type": "string"
   },
   "code": {
    "type": "string"
   }
  },
  "required": [
   "challenge",
   "code"
  ]
 },
 "NoShowRequest": {
  "type": "object",
  "properties": {
   "who": {
    "type": "string"
   }
  },
  "required": [
   "who"
  ]
 },
 "PackageCreateRequest": {
  "type": "object",
  "properties": {
   "name": {
    "type": "string"
   },
   "description": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "tasks": {
    "type": "array",
    "items": {
     "type": "object",
     "properties": {
      "category_id": {
       "anyOf": [
        {
         "type": "string"
        },
        {
         "type": "null"
        }
       ]
      },
      "title": {
       "type": "string"
      },
      "description": {
       "anyOf": [
        {
         "type": "string"
        },
        {
         "type": "null"
        }
       ]
      },
      "estimated_minutes": {
       "anyOf": [
        {
         "type": "integer"
        },
        {
         "type": "null"
        }
       ]
      }
     },
     "required": [
      "title"
     ]
    }
   },
   "total_price": {
    "type": "number"
   },
   "currency": {
    "type": "string"
   },
   "discount_percent": {
    "anyOf": [
     {
      "type": "number"
     },
     {
      "type": "null"
     }
    ]
   },
   "neighborhood_ids": {
    "anyOf": [
     {
      "type": "array",
      "items": {
       "type": "string"
      }
     },
     {
      "type": "null"
     }
    ]
   },
   "is_public": {
    "type": "boolean"
   }
  },
  "required": [
   "name",
   "tasks",
   "total_price",
   "currency",
   "is_public"
  ]
 },
 "PasswordResetConfirmRequest": {
  "type": "object",
  "properties": {
   "token": {
    "type": "string"
   },
   "password": {
    "type": "string"
   }
  },
  "required": [
   "token",
   "password"
  ]
 },
 "PasswordResetRequest": {
  "type": "object",
  "properties": {
   "username": {
    "type": "string"
   }
  },
  "required": [
   "username"
  ]
 },
 "PaymentPrefsRequest": {
  "type": "object",
  "properties": {
   "auto_pay": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "save_methods": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   }
  }
 },
 "ProfileUpdateRequest": {
  "type": "object",
  "properties": {
   "first_name": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "last_name": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "bio": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "phone": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "home_neighborhood_id": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "neighborhood_name": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "city": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "region": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "address": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "website": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "linkedin": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "preferred_currency": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "preferred_language": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "preferred_theme": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   }
  }
 },
 "ReauthRequest": {
  "type": "object",
  "properties": {
   "current_password": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   }
  }
 },
 "ReferralInviteRequest": {
  "type": "object",
  "properties": {
   "channel": {
    "type": "string"
   },
   "invitee_contact": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   }
  },
  "required": [
   "channel"
  ]
 },
 "RefundRequest": {
  "type": "object",
  "properties": {
   "reason": {
    "type": "string"
   }
  },
  "required": [
   "reason"
  ]
 },
 "RegisterPushTokenRequest": {
  "type": "object",
  "properties": {
   "token": {
    "type": "string"
   },
   "device_type": {
    "type": "string"
   },
   "device_id": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "device_name": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "app_version": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   }
  },
  "required": [
   "token",
   "device_type"
  ]
 },
 "RegisterRequest": {
  "type": "object",
  "properties": {
   "email": {
    "type": "string"
   },
   "password": {
    "type": "string"
   },
   "username": {
    "type": "string"
   },
   "first_name": {
    "type": "string"
   },
   "last_name": {
    "type": "string"
   },
   "city": {
    "type": "string"
   },
   "region": {
    "type": "string"
   },
   "preferred_currency": {
    "type": "string"
   },
   "country": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "home_neighborhood_id": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "referral_code": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "is_helper": {
    "type": "boolean"
   },
   "hourly_rate": {
    "anyOf": [
     {
      "type": "number"
     },
     {
      "type": "null"
     }
    ]
   }
  },
  "required": [
   "email",
   "password",
   "username",
   "first_name",
   "last_name",
   "city",
   "region",
   "preferred_currency",
   "is_helper"
  ]
 },
 "ScheduleAddRequest": {
  "type": "object",
  "properties": {
   "start_at": {
    "type": "string"
   },
   "end_at": {
    "type": "string"
   },
   "note": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   }
  },
  "required": [
   "start_at",
   "end_at"
  ]
 },
 "ScheduleSelectRequest": {
  "type": "object",
  "properties": {
   "slot_ids": {
    "type": "array",
    "items": {
     "type": "string"
    }
   }
  },
  "required": [
   "slot_ids"
  ]
 },
 "SendMessageRequest": {
  "type": "object",
  "properties": {
   "text": {
    "type": "string"
   },
   "type": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "attachments": {
    "anyOf": [
     {
      "type": "array",
      "items": {
       "type": "string"
      }
     },
     {
      "type": "null"
     }
    ]
   }
  },
  "required": [
   "text"
  ]
 },
 "ShareAddressRequest": {
  "type": "object",
  "properties": {
   "exact_address": {
    "type": "string"
   }
  },
  "required": [
   "exact_address"
  ]
 },
 "SkillsUpdateRequest": {
  "type": "object",
  "properties": {
   "skills": {
    "anyOf": [
     {
      "type": "array",
      "items": {
       "type": "string"
      }
     },
     {
      "type": "null"
     }
    ]
   },
   "custom_skills": {
    "anyOf": [
     {
      "type": "array",
      "items": {
       "type": "string"
      }
     },
     {
      "type": "null"
     }
    ]
   },
   "rate_hourly": {
    "anyOf": [
     {
      "type": "number"
     },
     {
      "type": "null"
     }
    ]
   },
   "rate_fixed": {
    "anyOf": [
     {
      "type": "number"
     },
     {
      "type": "null"
     }
    ]
   },
   "rate_minimum": {
    "anyOf": [
     {
      "type": "number"
     },
     {
      "type": "null"
     }
    ]
   },
   "rate_negotiable": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "experience_years": {
    "anyOf": [
     {
      "type": "integer"
     },
     {
      "type": "null"
     }
    ]
   },
   "certifications": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "bio": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "instant_offers_enabled": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   }
  }
 },
 "SlotIdRequest": {
  "type": "object",
  "properties": {
   "slot_id": {
    "type": "string"
   }
  },
  "required": [
   "slot_id"
  ]
 },
 "SubscriptionConfirmRequest": {
  "type": "object",
  "properties": {
   "payment_intent_id": {
    "type": "string"
   }
  },
  "required": [
   "payment_intent_id"
  ]
 },
 "SubscriptionIntentRequest": {
  "type": "object",
  "properties": {
   "tier_id": {
    "type": "string"
   },
   "interval": {
    "type": "string"
   },
   "request_key": {
    "type": "string"
   }
  },
  "required": [
   "tier_id",
   "interval",
   "request_key"
  ]
 },
 "TaskEditPayload": {
  "type": "object",
  "properties": {
   "title": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "description": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "category": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "approx_area": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "city": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "region": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "time_window": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "estimated_minutes": {
    "anyOf": [
     {
      "type": "integer"
     },
     {
      "type": "null"
     }
    ]
   },
   "team_enabled": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "is_urgent": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "comp_mode": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "budget_min": {
    "anyOf": [
     {
      "type": "number"
     },
     {
      "type": "null"
     }
    ]
   },
   "budget_max": {
    "anyOf": [
     {
      "type": "number"
     },
     {
      "type": "null"
     }
    ]
   },
   "trade": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "pricing_type": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "billing_mode": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "amount": {
    "anyOf": [
     {
      "type": "number"
     },
     {
      "type": "null"
     }
    ]
   },
   "max_spend": {
    "anyOf": [
     {
      "type": "number"
     },
     {
      "type": "null"
     }
    ]
   },
   "photos": {
    "anyOf": [
     {
      "type": "array",
      "items": {
       "type": "string"
      }
     },
     {
      "type": "null"
     }
    ]
   },
   "schedule_slots_add": {
    "anyOf": [
     {
      "type": "array",
      "items": {
       "type": "object",
       "properties": {
        "start_at": {
         "type": "string"
        },
        "end_at": {
         "type": "string"
        },
        "required_workers": {
         "anyOf": [
          {
           "type": "integer"
          },
          {
           "type": "null"
          }
         ]
        },
        "required": {
         "anyOf": [
          {
           "type": "boolean"
          },
          {
           "type": "null"
          }
         ]
        },
        "note": {
         "anyOf": [
          {
           "type": "string"
          },
          {
           "type": "null"
          }
         ]
        }
       },
       "required": [
        "start_at",
        "end_at"
       ]
      }
     },
     {
      "type": "null"
     }
    ]
   },
   "schedule_slots_remove": {
    "anyOf": [
     {
      "type": "array",
      "items": {
       "type": "string"
      }
     },
     {
      "type": "null"
     }
    ]
   }
  }
 },
 "TipIntentRequest": {
  "type": "object",
  "properties": {
   "amount": {
    "type": "number"
   },
   "currency": {
    "type": "string"
   }
  },
  "required": [
   "amount",
   "currency"
  ]
 },
 "UpdateHelperProfileRequest": {
  "type": "object",
  "properties": {
   "bio": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "portfolio": {
    "anyOf": [
     {
      "type": "array",
      "items": {
       "type": "object",
       "properties": {
        "title": {
         "type": "string"
        },
        "description": {
         "anyOf": [
          {
           "type": "string"
          },
          {
           "type": "null"
          }
         ]
        },
        "media_urls": {
         "anyOf": [
          {
           "type": "array",
           "items": {
            "type": "string"
           }
          },
          {
           "type": "null"
          }
         ]
        },
        "completed_at": {
         "anyOf": [
          {
           "type": "string"
          },
          {
           "type": "null"
          }
         ]
        },
        "task_id": {
         "anyOf": [
          {
           "type": "string"
          },
          {
           "type": "null"
          }
         ]
        },
        "category": {
         "anyOf": [
          {
           "type": "string"
          },
          {
           "type": "null"
          }
         ]
        },
        "created_at": {
         "anyOf": [
          {
           "type": "string"
          },
          {
           "type": "null"
          }
         ]
        }
       },
       "required": [
        "title"
       ]
      }
     },
     {
      "type": "null"
     }
    ]
   },
   "advanced_skills": {
    "anyOf": [
     {
      "type": "array",
      "items": {
       "type": "object",
       "properties": {
        "category": {
         "type": "string"
        },
        "skill": {
         "type": "string"
        },
        "proficiency": {
         "type": "string"
        },
        "years_experience": {
         "anyOf": [
          {
           "type": "integer"
          },
          {
           "type": "null"
          }
         ]
        },
        "certifications": {
         "anyOf": [
          {
           "type": "array",
           "items": {
            "type": "string"
           }
          },
          {
           "type": "null"
          }
         ]
        }
       },
       "required": [
        "category",
        "skill",
        "proficiency"
       ]
      }
     },
     {
      "type": "null"
     }
    ]
   },
   "service_areas": {
    "anyOf": [
     {
      "type": "array",
      "items": {
       "type": "object",
       "properties": {
        "neighborhood_id": {
         "type": "string"
        },
        "radius_km": {
         "anyOf": [
          {
           "type": "number"
          },
          {
           "type": "null"
          }
         ]
        },
        "travel_fee": {
         "anyOf": [
          {
           "type": "number"
          },
          {
           "type": "null"
          }
         ]
        }
       },
       "required": [
        "neighborhood_id"
       ]
      }
     },
     {
      "type": "null"
     }
    ]
   },
   "equipment": {
    "anyOf": [
     {
      "type": "array",
      "items": {
       "type": "object",
       "properties": {
        "name": {
         "type": "string"
        },
        "category": {
         "anyOf": [
          {
           "type": "string"
          },
          {
           "type": "null"
          }
         ]
        },
        "owned": {
         "anyOf": [
          {
           "type": "boolean"
          },
          {
           "type": "null"
          }
         ]
        }
       },
       "required": [
        "name"
       ]
      }
     },
     {
      "type": "null"
     }
    ]
   },
   "languages": {
    "anyOf": [
     {
      "type": "array",
      "items": {
       "type": "string"
      }
     },
     {
      "type": "null"
     }
    ]
   },
   "insurance": {
    "anyOf": [
     {
      "type": "object",
      "properties": {
       "provider": {
        "anyOf": [
         {
          "type": "string"
         },
         {
          "type": "null"
         }
        ]
       },
       "policy_number": {
        "anyOf": [
         {
          "type": "string"
         },
         {
          "type": "null"
         }
        ]
       },
       "coverage_amount": {
        "anyOf": [
         {
          "type": "number"
         },
         {
          "type": "null"
         }
        ]
       },
       "expires_at": {
        "anyOf": [
         {
          "type": "string"
         },
         {
          "type": "null"
         }
        ]
       },
       "verified": {
        "anyOf": [
         {
          "type": "boolean"
         },
         {
          "type": "null"
         }
        ]
       }
      }
     },
     {
      "type": "null"
     }
    ]
   },
   "hourly_rate": {
    "anyOf": [
     {
      "type": "number"
     },
     {
      "type": "null"
     }
    ]
   },
   "response_time_minutes": {
    "anyOf": [
     {
      "type": "integer"
     },
     {
      "type": "null"
     }
    ]
   },
   "availability_note": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "billing_min_billable_minutes": {
    "anyOf": [
     {
      "type": "integer"
     },
     {
      "type": "null"
     }
    ]
   },
   "billing_rounding_minutes": {
    "anyOf": [
     {
      "type": "integer"
     },
     {
      "type": "null"
     }
    ]
   }
  }
 },
 "UpdateSavedSearchRequest": {
  "type": "object",
  "properties": {
   "name": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "alert_enabled": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "alert_frequency": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   }
  }
 },
 "UpdateTaskRequestBody": {
  "type": "object",
  "properties": {
   "amount": {
    "anyOf": [
     {
      "type": "number"
     },
     {
      "type": "null"
     }
    ]
   },
   "message": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   }
  }
 },
 "UserNotificationSettings": {
  "type": "object",
  "properties": {
   "new_bid": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "bid_accepted": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "task_assigned": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "task_completed": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "task_cancelled": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "matching_tasks": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "new_message": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "message_request": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "email_received": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "new_review": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "new_vouch": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "vouch_request": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "payment_received": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "payout_processed": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "credits_earned": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "neighbor_joined": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "circle_activity": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "community_mention": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "community_comment": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "community_reaction_milestone": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "community_rsvp": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "community_event_reminder24h": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "community_event_starting": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "community_poll_closing": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "community_post_pinned": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "email_messages": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "email_quotes": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "email_quote_accepted": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "email_reminders": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "email_payments": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "email_digest": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "push_enabled": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "push_new_tasks": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "email_frequency": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "sms_enabled": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "quiet_hours_enabled": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "quiet_start": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "quiet_end": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   }
  }
 },
 "UserPrivacySettings": {
  "type": "object",
  "properties": {
   "searchable": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "show_full_name": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "show_neighborhood": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "show_online": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "show_last_active": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "address_sharing": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "location_precision": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "profile_visibility": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "show_in_search": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "show_online_status": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "message_permission": {
    "anyOf": [
     {
      "type": "string"
     },
     {
      "type": "null"
     }
    ]
   },
   "show_email": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "show_phone": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "require_verified": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "require_vouches": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "share_location_active": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "activity_visible": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "allow_analytics": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   },
   "allow_friend_requests": {
    "anyOf": [
     {
      "type": "boolean"
     },
     {
      "type": "null"
     }
    ]
   }
  }
 }
};
